#include "ScrollerModel.h"

#include <algorithm>

#include "EllipsisText.h"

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

void ScrollerModel::SetItem(ScrollLine& line, bool feed, const RssItem& item,
                            std::uint32_t colour) {
    line.item = item;
    line.colour = colour & 0xFFFFFF;
    Layout(line, feed, true);
    line.StartEffect(effectStyle_);
}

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

void ScrollerModel::RestartLayout() {
    Layout(feed_, true, true);
    Layout(info_, false, true);
}

void ScrollerModel::Relayout() {
    Layout(feed_, true, false);
    Layout(info_, false, false);
}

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

void ScrollerModel::Layout(ScrollLine& line, bool feed, bool restart) {
    ScrollerRect rect = LineRect(feed);
    if (restart) line.x = rect.right;
    if (feed && ShowsSiteName()) rect.right = width_ - ScrollerGeometry::kWideRightMargin;

    const std::string_view title =
        EllipsisText::TruncateBytes(line.item.title, EllipsisText::kMaxBytes);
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

int ScrollerModel::DrawX(const ScrollLine& line, bool feed) const {
    const int left = LineRect(feed).left;
    return effectStyle_ == 0 ? std::max(line.x, left) : left;
}

std::uint32_t ScrollerModel::TextColour(const ScrollLine& line) const {
    return backColour_ == kNightBackColour ? 0xFFFFFF : line.colour;
}

ScrollerModel::Click ScrollerModel::ButtonUp(int x, int y) {
    Click click;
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
