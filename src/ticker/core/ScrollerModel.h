#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "ScrollLine.h"
#include "ScrollerGeometry.h"
#include "TextMeasurer.h"
#include "TickSource.h"
#include "storage/RssItem.h"

// Everything the scroller decides, apart from any window: the two lines and
// their animation, the layout of their text, the settings the ticker hands
// over and what a click means. The widget turns its timer and mouse events
// into calls here and draws what this holds (see ScrollerPainter).
//
// The feed line shows headlines, the info line sponsor entries. One of them is
// the lower line (9.5-point font, wider) and the other the upper line (8.5
// points); the swap button exchanges them.
class ScrollerModel {
public:
    // What a frame of the animation asks for.
    enum class Frame {
        kDraw,          // draw the picture
        kNextHeadline,  // the feed line has finished: ask for the next headline
        kNextInfo,      // the info line has finished: ask for the next entry
    };
    // What a button release asks for; several can apply to one click.
    struct Click {
        bool swapped = false;  // the lines changed places
        bool options = false;  // the options command
        int showList = 0;      // 1 the feed list, 2 the info list, 0 none
    };

    // What the frame timer does next.
    struct Wake {
        enum Kind { kFrames, kSleep, kStop };
        Kind kind = kStop;
        std::uint32_t milliseconds = 0;  // kSleep: how long, then one frame
        bool operator==(const Wake&) const = default;
    };
    // How a line shows in the picture; all empty when nothing of it shows.
    struct LineLook {
        std::string text;
        std::string siteName;
        bool siteColumn = false;  // the text starts after the site-name column
        int x = 0;
        int opacity = 0;
        std::uint32_t colour = 0;
        bool operator==(const LineLook&) const = default;
    };
    // Everything a frame is drawn from, apart from the fonts and the device
    // scale: equal pictures give equal pixels, so a frame that leaves the
    // picture as it was need not be drawn.
    struct Picture {
        int width = 0;
        int height = 0;
        std::uint32_t backColour = 0;
        int factor = 0;
        bool feedBelow = true;
        int openList = 0;
        bool statusGlyph = true;
        bool buttons = true;
        LineLook feed;
        LineLook info;
        bool operator==(const Picture&) const = default;
    };

    // The background at night; text is drawn white on it.
    static constexpr std::uint32_t kNightBackColour = 0xB6ABAA;  // COLORREF
    static constexpr std::uint32_t kDefaultBackColour = 0xEFEBEF;

    // The tick source measures hold times; it must outlive the model.
    explicit ScrollerModel(TickSource& ticks);

    // The fonts of the lower line, the upper line and the site-name column,
    // used for laying text out. Null measures every text as 0 wide.
    void SetMeasurers(TextMeasurer* lower, TextMeasurer* upper, TextMeasurer* siteName);
    void SetClientSize(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }

    // A new item for a line, in `colour` (0x00RRGGBB): its title is laid out
    // from the right edge, and the effect starts anew.
    void SetFeedItem(const RssItem& item, std::uint32_t colour);
    void SetInfoItem(const RssItem& item, std::uint32_t colour);
    // The same with an item that has only a title.
    void SetFeedText(const std::string& text);
    void SetInfoText(const std::string& text);
    const RssItem& FeedItem() const { return feed_.item; }
    void SetFeedColour(std::uint32_t colour) { feed_.colour = colour; }
    std::uint32_t FeedColour() const { return feed_.colour; }

    // Settings. A changed effect style starts both lines' effects anew.
    void SetEffectStyle(int style);
    int EffectStyle() const { return effectStyle_; }
    void SetAntialiasLevel(int level) { antialiasLevel_ = level; }
    int AntialiasLevel() const { return antialiasLevel_; }
    void SetBackColour(std::uint32_t colorref) { backColour_ = colorref & 0xFFFFFF; }
    std::uint32_t BackColour() const { return backColour_; }  // COLORREF
    void SetSiteNameDisplay(bool on);
    bool SiteNameDisplay() const { return siteNameDisplay_; }
    void SetSpeed(int framesPerSecond) { speed_ = framesPerSecond; }
    int Speed() const { return speed_; }
    void SetStep(int step) { step_ = step; }
    int Step() const { return step_; }

    // Which drop-down button shows an open list: 0 none, 1 upper, 2 lower.
    void SetOpenList(int which) { openList_ = which; }
    int OpenList() const { return openList_; }
    bool FeedBelow() const { return feedBelow_; }
    // The busy mark: the ticker blinks it while a pass runs; every picture
    // shows it as last set.
    void SetStatusGlyph(bool shown) { statusGlyph_ = shown; }
    bool StatusGlyph() const { return statusGlyph_; }

    // One frame. A finished line is restarted before this returns (the feed
    // line first: when both finish at once only the headline is asked for).
    Frame Tick();
    // After a frame or a change, with frames `frameMs` apart: kFrames while
    // the next frame may change something; kSleep while both lines stand in
    // a running hold or wait, for the rest of the one that ends first (the
    // clocks sum tick counts, so the other loses nothing while no frame
    // comes); kStop when nothing changes until a new item or setting.
    // When the next frame would only give a hold or wait clock its first
    // reading, that reading is taken here, dated when the frame would have
    // come, and the timer sleeps through it.
    Wake NextWake(std::uint32_t frameMs);
    // Without a speed nothing animates: no frames, and both lines stand at
    // their left edge, fully visible, whatever their effect.
    bool Still() const { return speed_ <= 0; }

    // Lays both lines out again from the right edge.
    void RestartLayout();
    // Lays both lines out again where they are (new fonts, size or order).
    void Relayout();
    // Without an animation the feed line stands at its left edge.
    void ResetScrollPosition() { feed_.x = 0; }

    Click ButtonUp(int x, int y);
    // The item of the line under a double click, unless it has no feed.
    std::optional<RssItem> DoubleClick(int x, int y) const;

    // Read access for drawing.
    const ScrollLine& FeedLine() const { return feed_; }
    const ScrollLine& InfoLine() const { return info_; }
    const ScrollLine& UpperLine() const { return feedBelow_ ? info_ : feed_; }
    const ScrollLine& LowerLine() const { return feedBelow_ ? feed_ : info_; }
    ScrollerRect LineRect(bool feed) const;
    // Whether the feed line shows its site name in front (lower line, site
    // names on, wide mode).
    bool ShowsSiteName() const;
    // Where the line's text is drawn from (before the site-name column).
    int DrawX(const ScrollLine& line, bool feed) const;
    // The opacity the line's text is drawn with.
    int DrawOpacity(const ScrollLine& line) const;
    Picture CurrentPicture() const;
    // The options, swap and drop-down buttons; a live sample (the display
    // page's) shows none and takes no clicks on them.
    void SetButtons(bool shown) { buttons_ = shown; }
    bool Buttons() const { return buttons_; }
    // The text colour: the line's, or white on the night background.
    std::uint32_t TextColour(const ScrollLine& line) const;

private:
    void SetItem(ScrollLine& line, bool feed, const RssItem& item, std::uint32_t colour);
    void Layout(ScrollLine& line, bool feed, bool restart);
    TextMeasurer* MeasurerFor(bool feed) const;
    LineLook LookOf(bool feed) const;
    std::uint32_t Quiet(std::uint32_t now) const;

    TickSource& ticks_;
    TextMeasurer* lowerFont_ = nullptr;
    TextMeasurer* upperFont_ = nullptr;
    TextMeasurer* siteFont_ = nullptr;
    int width_ = ScrollerGeometry::kNormalWidth;
    int height_ = ScrollerGeometry::kHeight;

    ScrollLine feed_;
    ScrollLine info_;
    bool feedBelow_ = true;
    int openList_ = 0;
    bool statusGlyph_ = true;

    int effectStyle_ = -1;  // -1: no animation, 0 slide, 1 fade
    int antialiasLevel_ = 3;
    int speed_ = 0;
    int step_ = 0;
    std::uint32_t backColour_ = kDefaultBackColour;
    bool siteNameDisplay_ = false;
    bool buttons_ = true;
};
