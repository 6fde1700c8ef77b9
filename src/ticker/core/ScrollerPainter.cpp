#include "ScrollerPainter.h"

#include <algorithm>

#include "BitmapText.h"
#include "ScrollerGeometry.h"
#include "SupersampledText.h"

namespace {

// The inner bevel along the top and left edges: the background darkened to
// these percentages, from the edge inwards.
constexpr int kBevelBand[4] = {84, 90, 95, 98};
// The top-left corner, [row][column], rounding the meeting of the two bands.
constexpr int kBevelCorner[4][4] = {
    {84, 84, 84, 84},
    {84, 86, 88, 91},
    {84, 88, 92, 93},
    {84, 91, 93, 97},
};

}  // namespace

void ScrollerPainter::SetSymbolFonts(const BitmapFont* big, const BitmapFont* mini) {
    bigFont_ = big;
    miniFont_ = mini;
}

void ScrollerPainter::SetLabels(const LabelImage* feed, const LabelImage* info) {
    feedLabel_ = feed;
    infoLabel_ = info;
}

void ScrollerPainter::SetRasterizers(LineRasterizer* lower, LineRasterizer* upper,
                                     LineRasterizer* siteName) {
    lowerFont_ = lower;
    upperFont_ = upper;
    siteFont_ = siteName;
    ++fontGeneration_;
    for (CoverageMask& mask : masks_) mask.Clear();
}

void ScrollerPainter::PaintFrame(PixelSurface& surface, const ScrollerModel& model) {
    if (surface.Empty()) return;
    const int w = model.Width();
    surface.ResetClip();
    PaintBackground(surface, model);
    PaintIndicatorContent(surface, model, true);

    using namespace ScrollerGeometry;
    DrawGlyph(surface, bigFont_, kOptionsGlyphX, kOptionsGlyphY, '+', kButtonGlyphColour);
    DrawGlyph(surface, bigFont_, kSwapGlyphX, kSwapGlyphY, model.FeedBelow() ? 'j' : 'k',
              kButtonGlyphColour);
    if (const LabelImage* label = LabelOf(!model.FeedBelow())) {
        label->Draw(surface, kUpperLabelX, kUpperLabelY, kLabelColour);
    }

    const ScrollerRect upper = UpperDropDown(w);
    const ScrollerRect lower = LowerDropDown(w);
    DrawGlyph(surface, miniFont_, upper.left, upper.top, model.OpenList() == 1 ? '2' : '1',
              kUpperDropDownColour);
    DrawGlyph(surface, bigFont_, lower.left, lower.top, model.OpenList() == 2 ? '2' : '1',
              kLowerDropDownColour);

    PaintLine(surface, model, false);
    PaintLine(surface, model, true);
    surface.ResetClip();
}

void ScrollerPainter::PaintIndicator(PixelSurface& surface, const ScrollerModel& model,
                                     bool glyph) {
    if (surface.Empty()) return;
    PaintIndicatorContent(surface, model, glyph);
    surface.ResetClip();
}

void ScrollerPainter::PaintBackground(PixelSurface& surface, const ScrollerModel& model) {
    const int w = std::min(model.Width(), surface.Width());
    const int h = std::min(model.Height(), surface.Height());
    if (w <= 0 || h <= 0) return;
    const std::uint32_t back = PixelSurface::SwapRedBlue(model.BackColour());
    for (int y = 0; y < h; ++y) {
        std::uint32_t* row = surface.Pixels() + static_cast<std::size_t>(y) * surface.Width();
        std::fill(row, row + w, back);
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w && (x < 4 || y < 4); ++x) {
            const int percent = x < 4 && y < 4 ? kBevelCorner[y][x] : kBevelBand[std::min(x, y)];
            surface.SetPixel(x, y, PixelSurface::ScaleColour(back, percent));
        }
    }
    const std::uint32_t outline = PixelSurface::SwapRedBlue(kOutlineColour);
    surface.Line(0, 0, w - 1, 0, outline);
    surface.Line(w - 1, 0, w - 1, h - 1, outline);
    surface.Line(w - 1, h - 1, 0, h - 1, outline);
    surface.Line(0, h - 1, 0, 0, outline);
}

void ScrollerPainter::PaintIndicatorContent(PixelSurface& surface, const ScrollerModel& model,
                                            bool glyph) {
    using namespace ScrollerGeometry;
    const ScrollerRect area = IndicatorArea();
    surface.SetClip(area.left, area.top, area.width(), area.height());
    const std::uint32_t back = PixelSurface::SwapRedBlue(model.BackColour());
    for (int y = surface.ClipTop(); y < surface.ClipBottom(); ++y) {
        for (int x = surface.ClipLeft(); x < surface.ClipRight(); ++x) surface.SetPixel(x, y, back);
    }
    if (glyph) DrawGlyph(surface, bigFont_, kStatusGlyphX, kStatusGlyphY, 'n', kStatusGlyphColour);
    if (const LabelImage* label = LabelOf(model.FeedBelow())) {
        label->Draw(surface, kLowerLabelX, kLowerLabelY, kLabelColour);
    }
    surface.ResetClip();
}

void ScrollerPainter::PaintLine(PixelSurface& surface, const ScrollerModel& model, bool feed) {
    const ScrollLine& line = feed ? model.FeedLine() : model.InfoLine();
    if (line.text.empty()) return;
    const bool lower = feed == model.FeedBelow();
    const int top = model.LineRect(feed).top;
    int x = model.DrawX(line, feed);
    const std::uint32_t colour = model.TextColour(line);

    const int right = model.Width() - ScrollerGeometry::kRightMargin;
    const int bottom = !feed && !lower ? ScrollerGeometry::kUpperClipBottom : model.Height();
    surface.SetClip(x, top, right - x, bottom - top);

    const int factor = SupersampledText::FactorForLevel(model.AntialiasLevel());
    if (feed && model.ShowsSiteName()) {
        PaintText(surface, kFeedSite, siteFont_, x, top, line.siteName, colour, factor,
                  line.opacity);
        x += ScrollerGeometry::kSiteNameColumn;
    }
    PaintText(surface, feed ? kFeedText : kInfoText, lower ? lowerFont_ : upperFont_, x, top,
              line.text, colour, factor, line.opacity);
    surface.ResetClip();
}

void ScrollerPainter::PaintText(PixelSurface& surface, Mask mask, LineRasterizer* font, int x,
                                int y, const std::string& text, std::uint32_t colour, int factor,
                                int opacity) {
    if (!font || text.empty()) return;
    if (!caching_) {
        SupersampledText::Draw(surface, *font, x, y, text, colour, factor, opacity);
        ++renders_;
        return;
    }
    // Invisible text is not worth rendering yet.
    if (opacity <= 0) return;
    const CoverageMask::Key key{font, fontGeneration_, text, factor, surface.Height() - y};
    if (masks_[mask].Update(*font, key)) ++renders_;
    masks_[mask].Paint(surface, x, y, colour, opacity);
}

void ScrollerPainter::DrawGlyph(PixelSurface& surface, const BitmapFont* font, int x, int y,
                                char code, std::uint32_t colorref) {
    if (!font || !font->IsLoaded()) return;
    BitmapText::Draw(surface, *font, x, y, std::string_view(&code, 1), colorref);
}
