/*
 * Draws a ScrollerModel into a PixelSurface, multiplying logical coordinates by scale_ to get
 * device pixels. PaintFrame paints the background and bevel, the indicator, the glyphs and the
 * upper label, then the info line and the feed line. PaintIndicator repaints only the indicator
 * area. Line text goes through PaintText, which either renders it supersampled on every call or
 * keeps one CoverageMask per text kind and renders again only when its key changes. The methods
 * that set a clip reset it before returning.
 */
#include "ScrollerPainter.h"

#include <algorithm>

#include "BitmapText.h"
#include "DeviceScale.h"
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
constexpr int kBevelWidth = 4;

// The bevel's percentage at logical pixel (x, y); 100 away from the edges.
int BevelPercent(int x, int y) {
    // The corner table is read [y][x]. Elsewhere in the bevel the band value depends on the
    // distance to the nearer edge: (2, 10) gives kBevelBand[2], 95.
    if (x < kBevelWidth && y < kBevelWidth) return kBevelCorner[y][x];
    if (x < kBevelWidth || y < kBevelWidth) return kBevelBand[std::min(x, y)];
    return 100;
}

// The same at device pixel (x, y) of a surface `scale` times as dense: the
// logical values taken at the device pixel's position and interpolated
// between their neighbours, so a denser screen gets a finer ramp instead of
// larger steps. At scale 1 it is BevelPercent itself.
int BevelPercentAt(int x, int y, int scale) {
    // Bilinear interpolation in integers between the four logical neighbours. At scale 2, device
    // pixel (1, 10) gives lx 0, fx 1, ly 5, fy 0; top = 84 + 90 = 174, and (174 * 2) / 4 = 87,
    // halfway between the first two band steps.
    const int lx = x / scale, fx = x % scale;
    const int ly = y / scale, fy = y % scale;
    const int top = BevelPercent(lx, ly) * (scale - fx) + BevelPercent(lx + 1, ly) * fx;
    const int bottom = BevelPercent(lx, ly + 1) * (scale - fx) + BevelPercent(lx + 1, ly + 1) * fx;
    return (top * (scale - fy) + bottom * fy) / (scale * scale);
}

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
    // The generation is part of each mask's key, so a new rasterizer at a reused address cannot
    // match an old mask; the masks are also cleared.
    ++fontGeneration_;
    for (CoverageMask& mask : masks_) mask.Clear();
}

void ScrollerPainter::SetScale(int scale) {
    scale_ = std::clamp(scale, 1, DeviceScale::kMax);
}

void ScrollerPainter::PaintFrame(PixelSurface& surface, const ScrollerModel& model) {
    if (surface.Empty()) return;
    const int w = model.Width();
    surface.ResetClip();
    // The background covers the previous frame, and the feed line is painted last, so where the
    // line rectangles overlap it lies on top.
    PaintBackground(surface, model);
    PaintIndicatorContent(surface, model);

    using namespace ScrollerGeometry;
    if (model.Buttons()) {
        DrawGlyph(surface, bigFont_, kOptionsGlyphX, kOptionsGlyphY, '+', kButtonGlyphColour);
        DrawGlyph(surface, bigFont_, kSwapGlyphX, kSwapGlyphY, model.FeedBelow() ? 'j' : 'k',
                  kButtonGlyphColour);
    }
    // The upper label belongs to the line above: the info label while the feed is below.
    DrawLabel(surface, LabelOf(!model.FeedBelow()), kUpperLabelX, kUpperLabelY);

    if (model.Buttons()) {
        const ScrollerRect upper = UpperDropDown(w);
        const ScrollerRect lower = LowerDropDown(w);
        DrawGlyph(surface, miniFont_, upper.left, upper.top, model.OpenList() == 1 ? '2' : '1',
                  kUpperDropDownColour);
        DrawGlyph(surface, bigFont_, lower.left, lower.top, model.OpenList() == 2 ? '2' : '1',
                  kLowerDropDownColour);
    }

    PaintLine(surface, model, false);
    PaintLine(surface, model, true);
    surface.ResetClip();
}

void ScrollerPainter::PaintIndicator(PixelSurface& surface, const ScrollerModel& model) {
    if (surface.Empty()) return;
    PaintIndicatorContent(surface, model);
    surface.ResetClip();
}

void ScrollerPainter::PaintBackground(PixelSurface& surface, const ScrollerModel& model) {
    const int s = scale_;
    const int w = std::min(model.Width() * s, surface.Width());
    const int h = std::min(model.Height() * s, surface.Height());
    if (w <= 0 || h <= 0) return;
    const std::uint32_t back = PixelSurface::SwapRedBlue(model.BackColour());
    surface.FillRect(0, 0, w, h, back);
    const int reach = kBevelWidth * s;
    for (int y = 0; y < h; ++y) {
        // Each row stops at the bevel's reach, except the top reach rows, which run the full
        // width; at scale 2 the reach is 8 device pixels.
        for (int x = 0; x < w && (x < reach || y < reach); ++x) {
            surface.SetPixel(x, y, PixelSurface::ScaleColour(back, BevelPercentAt(x, y, s)));
        }
    }
    // A one-pixel outline, one logical pixel (s device pixels) wide.
    const std::uint32_t outline = PixelSurface::SwapRedBlue(kOutlineColour);
    surface.FillRect(0, 0, w, s, outline);
    surface.FillRect(0, h - s, w, s, outline);
    surface.FillRect(0, 0, s, h, outline);
    surface.FillRect(w - s, 0, s, h, outline);
}

void ScrollerPainter::PaintIndicatorContent(PixelSurface& surface, const ScrollerModel& model) {
    using namespace ScrollerGeometry;
    const int s = scale_;
    const ScrollerRect area = IndicatorArea();
    // The clip and fill keep this area self-contained. The fill erases the status glyph when it
    // blinks off, and PaintIndicator can redraw the area without touching the rest.
    surface.SetClip(area.left * s, area.top * s, area.width() * s, area.height() * s);
    surface.FillRect(area.left * s, area.top * s, area.width() * s, area.height() * s,
                     PixelSurface::SwapRedBlue(model.BackColour()));
    if (model.StatusGlyph()) {
        DrawGlyph(surface, bigFont_, kStatusGlyphX, kStatusGlyphY, 'n', kStatusGlyphColour);
    }
    DrawLabel(surface, LabelOf(model.FeedBelow()), kLowerLabelX, kLowerLabelY);
    surface.ResetClip();
}

void ScrollerPainter::PaintLine(PixelSurface& surface, const ScrollerModel& model, bool feed) {
    const ScrollLine& line = feed ? model.FeedLine() : model.InfoLine();
    if (line.text.empty()) return;
    const bool lower = feed == model.FeedBelow();
    const int top = model.LineRect(feed).top;
    int x = model.DrawX(line, feed);
    const int right = model.Width() - ScrollerGeometry::kRightMargin;
    if (x >= right) return;  // nothing of it inside its clip
    const std::uint32_t colour = model.TextColour(line);
    const int opacity = model.DrawOpacity(line);

    const int s = scale_;
    // Only the info line in the upper position is clipped at row 29; the other line placements run
    // to the client's bottom.
    const int bottom = !feed && !lower ? ScrollerGeometry::kUpperClipBottom : model.Height();
    // The clip starts at the draw x in device pixels and ends at the margin before the drop-down
    // buttons.
    surface.SetClip(x * s, top * s, (right - x) * s, (bottom - top) * s);

    const int factor = SupersampledText::FactorForLevel(model.AntialiasLevel());
    if (feed && model.ShowsSiteName()) {
        PaintText(surface, kFeedSite, siteFont_, x * s, top * s, line.siteName, colour, factor,
                  opacity);
        // The title then starts 60 logical pixels further right, after the site-name column.
        x += ScrollerGeometry::kSiteNameColumn;
    }
    PaintText(surface, feed ? kFeedText : kInfoText, lower ? lowerFont_ : upperFont_, x * s,
              top * s, line.text, colour, factor, opacity);
    surface.ResetClip();
}

void ScrollerPainter::PaintText(PixelSurface& surface, Mask mask, LineRasterizer* font, int x,
                                int y, const std::string& text, std::uint32_t colour, int factor,
                                int opacity) {
    if (!font || text.empty()) return;
    // Uncached drawing renders even invisible text and counts every render.
    if (!caching_) {
        SupersampledText::Draw(surface, *font, x, y, text, colour, factor, opacity, scale_);
        ++renders_;
        return;
    }
    // Invisible text is not worth rendering yet.
    if (opacity <= 0) return;
    // The key holds what shapes the coverage, including the rows left below y. A true result from
    // Update counts as a render. Paint blends the kept coverage with the current colour and
    // opacity.
    const CoverageMask::Key key{font, fontGeneration_, text, factor, scale_, surface.Height() - y};
    if (masks_[mask].Update(*font, key)) ++renders_;
    masks_[mask].Paint(surface, x, y, colour, opacity);
}

void ScrollerPainter::DrawGlyph(PixelSurface& surface, const BitmapFont* font, int x, int y,
                                char code, std::uint32_t colorref) const {
    if (!font || !font->IsLoaded()) return;
    // Position and scale go in device terms, so the bitmap glyph is enlarged block by block.
    BitmapText::Draw(surface, *font, x * scale_, y * scale_, std::string_view(&code, 1), colorref,
                     scale_);
}

void ScrollerPainter::DrawLabel(PixelSurface& surface, const LabelImage* label, int x,
                                int y) const {
    if (label) label->Draw(surface, x * scale_, y * scale_, kLabelColour, scale_);
}
