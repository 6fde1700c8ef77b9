#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>

#include "storage/RssItem.h"
#include "ticker/SystemFontMeasurer.h"
#include "ticker/SystemFontRasterizer.h"
#include "ticker/core/BitmapFont.h"
#include "ticker/core/LabelImage.h"
#include "ticker/core/PixelSurface.h"
#include "ticker/core/ScrollerModel.h"
#include "ticker/core/ScrollerPainter.h"
#include "ticker/core/SteadyTickSource.h"

// The ticker's display area: the feed line and the info line, each sliding or
// fading its text in, holding it for six seconds and then asking the parent
// for the next one, around a small fixed decoration (options and swap
// buttons, "feed"/"info" labels, the busy glyph, two drop-down buttons).
// Everything is drawn into one pixel surface and copied to the screen in one
// go. The logic lives in ScrollerModel and the drawing in ScrollerPainter;
// this widget adds fonts, the frame timer and the mouse.
class CScrollStaticRev2 : public QWidget {
    Q_OBJECT
public:
    // `ticks` measures the hold times (the monotonic clock when null); it
    // must outlive the widget.
    explicit CScrollStaticRev2(QWidget* parent = nullptr, TickSource* ticks = nullptr);
    ~CScrollStaticRev2() override;

    // The three fonts (9.5, 8.5 and 9.0 points) from `face`, or from the
    // first installed of "MS UI Gothic", "ＭＳ Ｐゴシック" and the system's
    // Japanese sans-serif; the lines are laid out again and redrawn.
    void SetFontName(const QString& face);
    QString FontFamily() const;

    // A COLORREF (0x00BBGGRR); redraws at once.
    void SetBackColor(std::uint32_t colorref);
    void SetAntialiasLevel(int level) { model_.SetAntialiasLevel(level); }
    // -1 none, 0 slide, 1 fade; a different style starts both lines anew.
    void SetEffectStyle(int style) { model_.SetEffectStyle(style); }
    void SetSiteNameDisplay(bool on);
    void SetScrollSpeed(int framesPerSecond) { model_.SetSpeed(framesPerSecond); }
    void SetScrollStep(int step) { model_.SetStep(step); }
    const ScrollerModel& Model() const { return model_; }

    // The lines' items with their text colour (0x00RRGGBB).
    void SetFeedItem(const RssItem& item, std::uint32_t colour);
    void SetInfoItem(const RssItem& item, std::uint32_t colour);
    void SetFeedText(const std::string& text);
    void SetInfoText(const std::string& text);
    void SetFeedColor(std::uint32_t colour) { model_.SetFeedColour(colour); }
    RssItem GetFeedItem() const { return model_.FeedItem(); }

    // With a speed above 0: (re)starts the frame timer at 1000 / speed ms and,
    // with `relayout`, starts both lines again from the right edge. With no
    // speed the feed line stands at its left edge and the timer is left alone.
    void StartAnimation(bool relayout);
    void StopAnimation();
    bool IsAnimating() const { return animating_; }
    int FrameInterval() const { return timer_.interval(); }

    // Which drop-down button shows an open list: 0 none, 1 upper, 2 lower.
    // Redraws.
    void SetOpenList(int which);
    int OpenList() const { return model_.OpenList(); }

    // Redraws only the indicator area, with or without the status glyph.
    void DrawBusyIndicator(bool on);
    // Draws the whole picture and shows it.
    void Redraw();
    // One frame of the animation; the timer calls it.
    void AnimationTick();

    // The picture as last drawn (pixels 0x00RRGGBB).
    const PixelSurface& Surface() const { return surface_; }

signals:
    void tickerNextHeadline();
    void tickerNextInfo();
    // A double click on a line whose item came from a feed.
    void tickerOpenItem(const RssItem& item);
    // 1 the feed list, 2 the info list.
    void tickerShowList(int which);
    // The options button: open the option sheet.
    void optionsClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    enum Font { kLowerFont, kUpperFont, kSiteFont, kFontCount };

    void LoadDecoration();
    void EnsureSurface(int width, int height);
    // Takes over the widget's size: a hidden widget gets no resize event, yet
    // the layout and the picture depend on the size.
    void SyncSize();

    SteadyTickSource steadyTicks_;
    ScrollerModel model_;
    ScrollerPainter painter_;
    PixelSurface surface_;
    BitmapFont bigFont_;
    BitmapFont miniFont_;
    LabelImage feedLabel_;
    LabelImage infoLabel_;
    std::unique_ptr<SystemFontRasterizer> rasterizers_[kFontCount];
    std::unique_ptr<SystemFontMeasurer> measurers_[kFontCount];
    QTimer timer_;
    bool animating_ = false;
};
