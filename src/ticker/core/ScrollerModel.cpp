/*
 * Holds the scroller's state apart from any window: two ScrollLine objects plus the settings, the
 * swap order and the open-list mark. Item setters go through SetItem, which lays the title out
 * from the right edge and then restarts the effect. Tick advances both lines by effect style and
 * reports a finished line. NextWake turns the lines' quiet times into a timer decision. LookOf and
 * CurrentPicture reduce the state to what is drawn.
 */
#include "ScrollerModel.h"

#include <algorithm>

#include "EllipsisText.h"
#include "SupersampledText.h"

ScrollerModel::ScrollerModel(TickSource& ticks) : ticks_(ticks) {}

void ScrollerModel::SetMeasurers(TextMeasurer* lower, TextMeasurer* upper, TextMeasurer* siteName) {
    lowerFont_ = lower;
    upperFont_ = upper;
    siteFont_ = siteName;
}

void ScrollerModel::SetClientSize(int width, int height) {
    width_ = width;
    height_ = height;
}

void ScrollerModel::SetFeedItem(const RssItem& item, std::uint32_t colour) {
    SetItem(feed_, true, item, colour);
}

void ScrollerModel::SetInfoItem(const RssItem& item, std::uint32_t colour) {
    SetItem(info_, false, item, colour);
}

void ScrollerModel::SetFeedText(const std::string& text) {
    RssItem item;
    item.title = text;
    SetItem(feed_, true, item, feed_.colour);
}

void ScrollerModel::SetInfoText(const std::string& text) {
    RssItem item;
    item.title = text;
    SetItem(info_, false, item, info_.colour);
}

// The colour keeps only its low 24 bits. Layout runs before StartEffect, so the text is measured
// and x sits at the right edge when the new effect begins.
void ScrollerModel::SetItem(ScrollLine& line, bool feed, const RssItem& item,
                            std::uint32_t colour) {
    line.item = item;
    line.colour = colour & 0xFFFFFF;
    Layout(line, feed, true);
    line.StartEffect(effectStyle_);
}

// An unchanged style returns early, so applying the same settings again does not restart running
// animations; a new style restarts both effects and sends both lines back to their right edge.
void ScrollerModel::SetEffectStyle(int style) {
    if (style == effectStyle_) return;
    effectStyle_ = style;
    feed_.StartEffect(style);
    info_.StartEffect(style);
    RestartLayout();
}

void ScrollerModel::SetSiteNameDisplay(bool on) {
    siteNameDisplay_ = on;
    Layout(feed_, true, false);
}

ScrollerModel::Frame ScrollerModel::Tick() {
    bool feedDone = false;
    bool infoDone = false;
    if (effectStyle_ == 0) {
        const ScrollerRect feedRect = LineRect(true);
        const ScrollerRect infoRect = LineRect(false);
        feedDone = feed_.Slide(speed_, step_, feedRect.left, feedRect.right, ticks_);
        infoDone = info_.Slide(speed_, step_, infoRect.left, infoRect.right, ticks_);
    } else if (effectStyle_ == 1) {
        feedDone = feed_.Fade(speed_, step_, ticks_);
        infoDone = info_.Fade(speed_, step_, ticks_);
    } else {
        feed_.opacity = 100;
        info_.opacity = 100;
    }
    // The feed line goes first; an info line that finished in the same frame
    // runs its entry again (slide) or asks on the next frame (fade).
    if (feedDone) {
        // A finished line's clock is reset and its x put back at its right edge before the caller
        // is asked for the next item.
        feed_.clock.Reset();
        Layout(feed_, true, true);
        return Frame::kNextHeadline;
    }
    if (infoDone) {
        info_.clock.Reset();
        Layout(info_, false, true);
        return Frame::kNextInfo;
    }
    return Frame::kDraw;
}

// A still model, or lines that no frame changes, give the default Wake, kStop. With frameMs 40, a
// quiet time of 30 keeps frames running, and a quiet time of 5000 sleeps 5000 ms and then takes
// one frame.
ScrollerModel::Wake ScrollerModel::NextWake(std::uint32_t frameMs) {
    if (Still()) return {};
    const std::uint32_t now = ticks_.Milliseconds();
    std::uint32_t quiet = Quiet(now);
    // In the fade style a quiet time of 0 may only mean that a clock awaits its first reading.
    // When at least one line waits so, and the other is also waiting or in a running hold, the
    // readings are taken here, dated one frame ahead, and Quiet is asked again. If either line is
    // fading, frames are needed anyway.
    if (quiet == 0 && effectStyle_ == 1) {
        const bool feedWaits = feed_.FadeAwaitsClock(step_);
        const bool infoWaits = info_.FadeAwaitsClock(step_);
        const bool feedStill = feedWaits || feed_.FadeQuiet(step_, now) > 0;
        const bool infoStill = infoWaits || info_.FadeQuiet(step_, now) > 0;
        if ((feedWaits || infoWaits) && feedStill && infoStill) {
            if (feedWaits) feed_.clock.StartAt(now + frameMs);
            if (infoWaits) info_.clock.StartAt(now + frameMs);
            quiet = Quiet(now);
        }
    }
    if (quiet == ScrollLine::kForever) return {};
    if (quiet <= frameMs) return {Wake::kFrames, 0};
    return {Wake::kSleep, quiet};
}

std::uint32_t ScrollerModel::Quiet(std::uint32_t now) const {
    if (effectStyle_ == 0) {
        return std::min(feed_.SlideQuiet(step_, LineRect(true).left, now),
                        info_.SlideQuiet(step_, LineRect(false).left, now));
    }
    if (effectStyle_ == 1)
        return std::min(feed_.FadeQuiet(step_, now), info_.FadeQuiet(step_, now));
    // No effect: a frame only makes both lines fully visible.
    return feed_.opacity == 100 && info_.opacity == 100 ? ScrollLine::kForever : 0;
}

void ScrollerModel::RestartLayout() {
    Layout(feed_, true, true);
    Layout(info_, false, true);
}

void ScrollerModel::Relayout() {
    Layout(feed_, true, false);
    Layout(info_, false, false);
}

// The feed line is the lower one when feedBelow_ is set, so feed == feedBelow_ is true for the
// feed line below and for the info line when the feed is above.
ScrollerRect ScrollerModel::LineRect(bool feed) const {
    const bool lower = feed == feedBelow_;
    return lower ? ScrollerGeometry::LowerLine(width_, height_)
                 : ScrollerGeometry::UpperLine(width_);
}

bool ScrollerModel::ShowsSiteName() const {
    return feedBelow_ && siteNameDisplay_ && ScrollerGeometry::IsWide(width_);
}

TextMeasurer* ScrollerModel::MeasurerFor(bool feed) const {
    return feed == feedBelow_ ? lowerFont_ : upperFont_;
}

// x restarts at the full line's right edge, before the cut for the site-name column. With site
// names in wide mode the text is fitted up to width_ - 83: at width 400 its right edge moves from
// 377 to 317.
void ScrollerModel::Layout(ScrollLine& line, bool feed, bool restart) {
    ScrollerRect rect = LineRect(feed);
    if (restart) line.x = rect.right;
    if (feed && ShowsSiteName()) rect.right = width_ - ScrollerGeometry::kWideRightMargin;

    const std::string_view title =
        EllipsisText::TruncateBytes(line.item.title, EllipsisText::kMaxBytes);
    // textWidth measures the whole title after the byte cap, while text keeps only the part that
    // fits the rectangle.
    if (TextMeasurer* font = MeasurerFor(feed)) {
        line.textWidth = font->TextWidth(title);
        line.textHeight = font->LineHeight();
        line.text = EllipsisText::Fit(title, rect.width(), *font);
    } else {
        line.textWidth = line.textHeight = 0;
        line.text = std::string(title);
    }
    if (!feed) return;
    const std::string_view site =
        EllipsisText::TruncateBytes(line.item.siteName, EllipsisText::kMaxBytes);
    line.siteName = siteFont_
                        ? EllipsisText::Fit(site, ScrollerGeometry::kSiteNameWidth, *siteFont_)
                        : std::string(site);
}

// Only an animated slide uses x, and never left of the line's left edge: x 30 on a line starting
// at 61 draws at 61.
int ScrollerModel::DrawX(const ScrollLine& line, bool feed) const {
    const int left = LineRect(feed).left;
    return effectStyle_ == 0 && !Still() ? std::max(line.x, left) : left;
}

int ScrollerModel::DrawOpacity(const ScrollLine& line) const {
    return Still() ? 100 : std::clamp(line.opacity, 0, 100);
}

// An invisible line gives the default look whatever its x or opacity. Two pictures that show
// nothing of a line therefore compare equal, and the frame need not be drawn.
ScrollerModel::LineLook ScrollerModel::LookOf(bool feed) const {
    const ScrollLine& line = feed ? feed_ : info_;
    LineLook look;
    const int x = DrawX(line, feed);
    const int opacity = DrawOpacity(line);
    // Text at opacity 0 or right of the line's clip leaves no pixel.
    if (line.text.empty() || opacity <= 0 || x >= width_ - ScrollerGeometry::kRightMargin) {
        return look;
    }
    look.text = line.text;
    look.x = x;
    look.opacity = opacity;
    look.colour = TextColour(line);
    if (feed && ShowsSiteName()) {
        look.siteColumn = true;
        look.siteName = line.siteName;
    }
    return look;
}

ScrollerModel::Picture ScrollerModel::CurrentPicture() const {
    Picture picture;
    picture.width = width_;
    picture.height = height_;
    picture.backColour = backColour_;
    picture.factor = SupersampledText::FactorForLevel(antialiasLevel_);
    picture.feedBelow = feedBelow_;
    picture.openList = openList_;
    picture.statusGlyph = statusGlyph_;
    picture.buttons = buttons_;
    picture.feed = LookOf(true);
    picture.info = LookOf(false);
    return picture;
}

std::uint32_t ScrollerModel::TextColour(const ScrollLine& line) const {
    return backColour_ == kNightBackColour ? 0xFFFFFF : line.colour;
}

// With buttons hidden a click does nothing. The swap is handled first, so the drop-down tests
// below use the new order. Each drop-down shows the list of the line beside it: the upper one
// gives 2 while the feed is below.
ScrollerModel::Click ScrollerModel::ButtonUp(int x, int y) {
    Click click;
    if (!buttons_) return click;
    if (ScrollerGeometry::SwapButton().Contains(x, y)) {
        feedBelow_ = !feedBelow_;
        // An open list belongs to a line: its mark follows the line.
        if (openList_ == 1 || openList_ == 2) openList_ = 3 - openList_;
        Relayout();
        click.swapped = true;
    }
    if (ScrollerGeometry::OptionsButton().Contains(x, y)) click.options = true;
    if (ScrollerGeometry::UpperDropDown(width_).Contains(x, y)) {
        openList_ = openList_ == 1 ? 0 : 1;
        click.showList = feedBelow_ ? 2 : 1;
    }
    if (ScrollerGeometry::LowerDropDown(width_).Contains(x, y)) {
        openList_ = openList_ == 2 ? 0 : 2;
        click.showList = feedBelow_ ? 1 : 2;
    }
    return click;
}

// The upper hit rectangle is tested first; an item with an empty feed URL gives nothing.
std::optional<RssItem> ScrollerModel::DoubleClick(int x, int y) const {
    const ScrollLine* line = nullptr;
    if (ScrollerGeometry::UpperLineHit(width_).Contains(x, y)) {
        line = &UpperLine();
    } else if (ScrollerGeometry::LowerLineHit(width_, height_).Contains(x, y)) {
        line = &LowerLine();
    }
    if (!line || line->item.feedUrl.empty()) return std::nullopt;
    return line->item;
}
