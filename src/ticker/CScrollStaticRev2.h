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
// this widget adds fonts, the timers and the mouse.
//
// The surface always shows the model: every change that alters the picture
// draws it at once, and a frame that leaves it as it was draws nothing. The
// frame timer runs only while something moves or fades; while both lines
// hold or wait it is stopped and one single-shot timer wakes the widget when
// the first of them ends. The surface has the screen's device pixels
// (the device pixel ratio rounded to a whole number).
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

    // A COLORREF (0x00BBGGRR).
    void SetBackColor(std::uint32_t colorref);
    void SetAntialiasLevel(int level);
    // -1 none, 0 slide, 1 fade; a different style starts both lines anew.
    void SetEffectStyle(int style);
    void SetSiteNameDisplay(bool on);
    // Frames per second. 0 stops the animation: both lines stand still,
    // fully shown (the frame period itself changes with StartAnimation).
    // Off for a live sample: no options, swap or drop-down buttons.
    void SetButtons(bool shown);
    void SetScrollSpeed(int framesPerSecond);
    void SetScrollStep(int step);
    const ScrollerModel& Model() const { return model_; }

    // The lines' items with their text colour (0x00RRGGBB).
    void SetFeedItem(const RssItem& item, std::uint32_t colour);
    void SetInfoItem(const RssItem& item, std::uint32_t colour);
    void SetFeedText(const std::string& text);
    void SetInfoText(const std::string& text);
    void SetFeedColor(std::uint32_t colour);
    RssItem GetFeedItem() const { return model_.FeedItem(); }
    // The item a line shows (the feed line or the info line).
    RssItem LineItem(bool feed) const { return feed ? model_.FeedItem() : model_.InfoLine().item; }
    // Where a line or a button is (a ScrollerAccessible::Part), and what a
    // press on it does: a line opens its item, a button acts as if clicked.
    QRect PartRect(int part) const;
    void PressPart(int part);

    // With a speed above 0: (re)starts the frames at 1000 / speed ms and,
    // with `relayout`, starts both lines again from the right edge. With no
    // speed the animation stops, the feed line stands at its left edge and
    // the picture is drawn as it stands.
    void StartAnimation(bool relayout);
    void StopAnimation();
    bool IsAnimating() const { return animating_; }
    int FrameInterval() const { return frameInterval_; }
    // Whether frames are coming now, and how long the widget sleeps before
    // its next frame (-1 when it does not).
    bool FramesRunning() const { return frameTimer_.isActive(); }
    int SleepInterval() const { return wakeTimer_.isActive() ? wakeTimer_.interval() : -1; }

    // Which drop-down button shows an open list: 0 none, 1 upper, 2 lower.
    void SetOpenList(int which);
    int OpenList() const { return model_.OpenList(); }

    // Shows or hides the status glyph (the busy mark), redrawing only the
    // indicator area; later pictures keep it so until the next call. The
    // ticker blinks it while a pass runs and shows it when none does.
    void DrawBusyIndicator(bool on);
    // Draws the whole picture and shows it.
    void Redraw();
    // One frame of the animation; the timers call it.
    void AnimationTick();

    // The picture as last drawn (pixels 0x00RRGGBB), ScaleFactor() device
    // pixels per pixel of the widget.
    const PixelSurface& Surface() const { return surface_; }
    int ScaleFactor() const { return painter_.Scale(); }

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
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    enum Font { kLowerFont, kUpperFont, kSiteFont, kFontCount };

    void LoadDecoration();
    // Takes over the widget's size and device pixel ratio: a hidden widget
    // gets no resize event, and a move to another screen may change the ratio.
    void SyncSize();
    // Whether the surface shows the model as it is now.
    bool PictureCurrent() const;
    void DrawPicture();
    // After any change of the model: draws the picture if it changed and
    // lets the timers follow.
    void Changed();
    void Schedule();

    SteadyTickSource steadyTicks_;
    ScrollerModel model_;
    ScrollerPainter painter_;
    PixelSurface surface_;
    ScrollerModel::Picture shown_;
    bool shownValid_ = false;
    BitmapFont bigFont_;
    BitmapFont miniFont_;
    LabelImage feedLabel_;
    LabelImage infoLabel_;
    std::unique_ptr<SystemFontRasterizer> rasterizers_[kFontCount];
    std::unique_ptr<SystemFontMeasurer> measurers_[kFontCount];
    QTimer frameTimer_;
    QTimer wakeTimer_;
    int frameInterval_ = 0;
    bool animating_ = false;
};
