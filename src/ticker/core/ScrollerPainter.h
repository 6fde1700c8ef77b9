#pragma once

#include <cstdint>

#include "BitmapFont.h"
#include "CoverageMask.h"
#include "LabelImage.h"
#include "LineRasterizer.h"
#include "PixelSurface.h"
#include "ScrollerModel.h"

// Draws the scroller's picture into a pixel surface: background, bevel,
// outline, the indicator with its status glyph and label, the option and
// swap glyphs, the drop-down glyphs, then the info line and the feed line.
//
// The lines' text is rendered supersampled only when its text, font, factor
// or room changes; every frame just blends the kept coverage at the line's
// position and opacity, which gives the same pixels as rendering afresh.
//
// The layout is in the model's (logical) pixels. With a device scale above 1
// the surface has that many device pixels per logical pixel: the text is
// rendered at the full device resolution, the background and bevel too,
// while the glyphs and labels (pixel art) are enlarged block by block.
class ScrollerPainter {
public:
    // Glyph colours are COLORREF values, the label colour is in pixel order.
    static constexpr std::uint32_t kOutlineColour = 0xB3B2B3;
    static constexpr std::uint32_t kStatusGlyphColour = 0xAFB0B0;
    static constexpr std::uint32_t kButtonGlyphColour = 0xBFC0C0;
    static constexpr std::uint32_t kUpperDropDownColour = 0xB1B0B0;
    static constexpr std::uint32_t kLowerDropDownColour = 0xF9A2AF;
    static constexpr std::uint32_t kLabelColour = 0xBFC0C0;

    // The symbol fonts ("n" status, "+" options, "j"/"k" swap, "1"/"2"
    // drop-down) and the "feed" and "info" labels; a missing one is not drawn.
    // They must outlive the painter (or be replaced).
    void SetSymbolFonts(const BitmapFont* big, const BitmapFont* mini);
    void SetLabels(const LabelImage* feed, const LabelImage* info);
    // The fonts of the lower line, the upper line and the site-name column.
    // Every call counts as a font change, so the lines are rendered again.
    void SetRasterizers(LineRasterizer* lower, LineRasterizer* upper, LineRasterizer* siteName);
    // With caching off, every frame renders the lines afresh (for comparison).
    void SetMaskCaching(bool on) { caching_ = on; }
    // Device pixels per logical pixel (1 to DeviceScale::kMax).
    void SetScale(int scale);
    int Scale() const { return scale_; }

    // The whole picture for the model's client size (times the scale). The
    // clip is reset after.
    void PaintFrame(PixelSurface& surface, const ScrollerModel& model);
    // Only the indicator area: background, the status glyph when the model
    // shows it, and the lower line's label.
    void PaintIndicator(PixelSurface& surface, const ScrollerModel& model);

    // How many times a line's text was rendered (for tests and benchmarks).
    long RenderCount() const { return renders_; }

private:
    enum Mask { kFeedText, kFeedSite, kInfoText, kMaskCount };

    void PaintBackground(PixelSurface& surface, const ScrollerModel& model);
    void PaintIndicatorContent(PixelSurface& surface, const ScrollerModel& model);
    void PaintLine(PixelSurface& surface, const ScrollerModel& model, bool feed);
    void PaintText(PixelSurface& surface, Mask mask, LineRasterizer* font, int x, int y,
                   const std::string& text, std::uint32_t colour, int factor, int opacity);
    const LabelImage* LabelOf(bool feed) const { return feed ? feedLabel_ : infoLabel_; }
    // Glyphs and labels at logical (x, y), enlarged by the scale.
    void DrawGlyph(PixelSurface& surface, const BitmapFont* font, int x, int y, char code,
                   std::uint32_t colorref) const;
    void DrawLabel(PixelSurface& surface, const LabelImage* label, int x, int y) const;

    const BitmapFont* bigFont_ = nullptr;
    const BitmapFont* miniFont_ = nullptr;
    const LabelImage* feedLabel_ = nullptr;
    const LabelImage* infoLabel_ = nullptr;
    LineRasterizer* lowerFont_ = nullptr;
    LineRasterizer* upperFont_ = nullptr;
    LineRasterizer* siteFont_ = nullptr;
    unsigned fontGeneration_ = 0;
    bool caching_ = true;
    int scale_ = 1;
    CoverageMask masks_[kMaskCount];
    long renders_ = 0;
};
