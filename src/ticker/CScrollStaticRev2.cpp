/*
 * Wraps a ScrollerModel, which holds both lines' state, and a ScrollerPainter, which renders that
 * state into one PixelSurface that paintEvent copies to the screen. Every setter follows the same
 * path. SyncSize first makes the surface and the model match the widget, then the model is
 * changed, then Changed redraws only when the model's CurrentPicture differs from the one last
 * drawn. Changed then lets Schedule choose between the frame timer, the single-shot wake timer or
 * no timer at all. shown_ and shownValid_ record what the surface holds, and SyncSize clears
 * shownValid_ whenever it re-creates the surface. Mouse releases and double clicks are mapped
 * through the model and turned into signals for the parent.
 */
#include "CScrollStaticRev2.h"

#include <QEvent>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <limits>

#include "storage/ProgramFolders.h"
#include "ticker/ScrollerAccessible.h"
#include "ticker/core/DeviceScale.h"
#include "ticker/core/ScrollerFonts.h"

namespace {

constexpr const char* kBigFontFile = "DuvovazOViv.ode";
constexpr const char* kMiniFontFile = "RssfontCMini.abf";
constexpr const char* kDefaultFace = "MS UI Gothic";

// Reads the whole resource ":/typealpha/<id>" and hands its bytes to LabelImage::Parse. Returns
// false when the resource cannot be opened, otherwise whatever Parse returns; LoadDecoration
// ignores the result and checks Empty() instead.
bool LoadLabel(LabelImage& label, int id) {
    QFile file(QStringLiteral(":/typealpha/%1").arg(id));
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.readAll();
    return label.Parse(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace

// steadyTicks_ is declared before model_, so it is constructed first and the model may bind to it
// when no tick source is given.
CScrollStaticRev2::CScrollStaticRev2(QWidget* parent, TickSource* ticks)
    : QWidget(parent), model_(ticks ? *ticks : steadyTicks_) {
    ScrollerAccessible::Install();
    // Every paint covers its whole area with the surface, so Qt need not clear the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // Precise: a coarse timer may fire 5 % late, which would stretch a hold.
    frameTimer_.setTimerType(Qt::PreciseTimer);
    wakeTimer_.setTimerType(Qt::PreciseTimer);
    // The wake timer fires once, at the end of a hold; the Schedule call inside AnimationTick then
    // decides what comes next.
    wakeTimer_.setSingleShot(true);
    connect(&frameTimer_, &QTimer::timeout, this, &CScrollStaticRev2::AnimationTick);
    connect(&wakeTimer_, &QTimer::timeout, this, &CScrollStaticRev2::AnimationTick);

    // Order matters. The decoration comes first, then the size, so that SyncSize builds the
    // surface and gives the model its client size. The fonts come last, and SetFontName lays the
    // lines out and draws the first picture.
    LoadDecoration();
    resize(ScrollerGeometry::kNormalWidth, ScrollerGeometry::kHeight);
    SyncSize();
    SetFontName(QString::fromUtf8(kDefaultFace));
}

CScrollStaticRev2::~CScrollStaticRev2() {
    StopAnimation();
}

void CScrollStaticRev2::LoadDecoration() {
    // Both font files are looked up in the folder found for the big font file, so the mini font
    // must lie beside it.
    const std::string folder = FindProgramDataFolder(kBigFontFile);
    // A missing font or label only leaves its symbols out.
    bigFont_.Load(folder + kBigFontFile);
    miniFont_.Load(folder + kMiniFontFile);
    LoadLabel(feedLabel_, LabelImage::kFeedLabelId);
    LoadLabel(infoLabel_, LabelImage::kInfoLabelId);
    painter_.SetSymbolFonts(&bigFont_, &miniFont_);
    // An empty label is handed over as null, so the painter leaves that label out.
    painter_.SetLabels(feedLabel_.Empty() ? nullptr : &feedLabel_,
                       infoLabel_.Empty() ? nullptr : &infoLabel_);
}

void CScrollStaticRev2::SyncSize() {
    // The surface is kept in device pixels. For example, a 300 × 40 widget at scale 2 needs a 600
    // × 80 surface, and any mismatch re-creates it.
    const int scale = DeviceScale::ForRatio(devicePixelRatioF());
    if (scale != painter_.Scale() || surface_.Width() != width() * scale ||
        surface_.Height() != height() * scale) {
        painter_.SetScale(scale);
        // A new surface starts white. shownValid_ is cleared so the next check redraws it in full
        // even when the model's picture is unchanged.
        if (surface_.Create(width() * scale, height() * scale)) surface_.Fill(0xFFFFFF);
        shownValid_ = false;
    }
    // Only a change of logical size lays the model out again; a change of density alone keeps the
    // layout, because the model works in widget pixels.
    if (model_.Width() == width() && model_.Height() == height()) return;
    model_.SetClientSize(width(), height());
    model_.Relayout();
}

bool CScrollStaticRev2::PictureCurrent() const {
    // Both conditions must hold: a surface that was re-created or never drawn is stale even if
    // shown_ happens to equal the model's picture.
    return shownValid_ && shown_ == model_.CurrentPicture();
}

void CScrollStaticRev2::DrawPicture() {
    // Paints without checking anything and records what it painted; callers use PictureCurrent to
    // skip needless calls.
    painter_.PaintFrame(surface_, model_);
    shown_ = model_.CurrentPicture();
    shownValid_ = true;
}

void CScrollStaticRev2::Changed() {
    // Syncing first means a surface that was just re-created (shownValid_ false) is always redrawn
    // here.
    SyncSize();
    if (!PictureCurrent()) Redraw();
    Schedule();
}

void CScrollStaticRev2::Schedule() {
    // Without a speed there is nothing to animate until StartAnimation.
    if (model_.Still()) animating_ = false;
    // While animating, the model reports, for the current frame period, whether frames are needed
    // now (kFrames), how long nothing changes (kSleep) or that nothing is due (kStop). When not
    // animating, the default Wake is used instead of asking the model.
    const ScrollerModel::Wake wake =
        animating_ ? model_.NextWake(static_cast<std::uint32_t>(frameInterval_))
                   : ScrollerModel::Wake{};
    switch (wake.kind) {
        case ScrollerModel::Wake::kFrames:
            // Frames replace any pending sleep.
            wakeTimer_.stop();
            // A running timer keeps its beat.
            if (!frameTimer_.isActive()) frameTimer_.start(frameInterval_);
            break;
        case ScrollerModel::Wake::kSleep:
            frameTimer_.stop();
            // The model's sleep is an unsigned 32-bit count, but QTimer takes an int, so it is
            // clamped; for example, 4 000 000 000 ms becomes 2 147 483 647.
            wakeTimer_.start(static_cast<int>(
                std::min<std::uint32_t>(wake.milliseconds, std::numeric_limits<int>::max())));
            break;
        case ScrollerModel::Wake::kStop:
            frameTimer_.stop();
            wakeTimer_.stop();
            break;
    }
}

// The four line setters sync before changing the model so the new item is laid out at the current
// size. Changed then redraws and reschedules, and the accessibility layer is told which line
// changed.
void CScrollStaticRev2::SetFeedItem(const RssItem& item, std::uint32_t colour) {
    SyncSize();
    model_.SetFeedItem(item, colour);
    Changed();
    ScrollerAccessible::LineChanged(this, ScrollerAccessible::kFeedLine);
}

void CScrollStaticRev2::SetInfoItem(const RssItem& item, std::uint32_t colour) {
    SyncSize();
    model_.SetInfoItem(item, colour);
    Changed();
    ScrollerAccessible::LineChanged(this, ScrollerAccessible::kInfoLine);
}

void CScrollStaticRev2::SetFeedText(const std::string& text) {
    SyncSize();
    model_.SetFeedText(text);
    Changed();
    ScrollerAccessible::LineChanged(this, ScrollerAccessible::kFeedLine);
}

void CScrollStaticRev2::SetInfoText(const std::string& text) {
    SyncSize();
    model_.SetInfoText(text);
    Changed();
    ScrollerAccessible::LineChanged(this, ScrollerAccessible::kInfoLine);
}

// Rectangles are in widget pixels and are derived from the model's size.
QRect CScrollStaticRev2::PartRect(int part) const {
    const int w = model_.Width();
    const int h = model_.Height();
    ScrollerRect r;
    switch (part) {
        case ScrollerAccessible::kFeedLine:
        case ScrollerAccessible::kInfoLine: {
            // The feed line is the upper one unless the model has moved it below. For example,
            // kInfoLine with FeedBelow() true gives false != true, which means upper.
            const bool upper = (part == ScrollerAccessible::kFeedLine) != model_.FeedBelow();
            r = upper ? ScrollerGeometry::UpperLineHit(w) : ScrollerGeometry::LowerLineHit(w, h);
            break;
        }
        case ScrollerAccessible::kOptions:
            r = ScrollerGeometry::OptionsButton();
            break;
        case ScrollerAccessible::kSwap:
            r = ScrollerGeometry::SwapButton();
            break;
        case ScrollerAccessible::kFeedList:
        case ScrollerAccessible::kInfoList: {
            // The button of the line whose list it is.
            const bool upper = (part == ScrollerAccessible::kFeedList) != model_.FeedBelow();
            r = upper ? ScrollerGeometry::UpperDropDown(w) : ScrollerGeometry::LowerDropDown(w);
            break;
        }
        default:
            // An unknown part gives an empty QRect.
            return {};
    }
    return QRect(r.left, r.top, r.width(), r.height());
}

void CScrollStaticRev2::PressPart(int part) {
    // A line opens its item only when the item came from a feed (non-empty feedUrl); a line with
    // plain text does nothing.
    if (part == ScrollerAccessible::kFeedLine || part == ScrollerAccessible::kInfoLine) {
        const RssItem item = LineItem(part == ScrollerAccessible::kFeedLine);
        if (!item.feedUrl.empty()) emit tickerOpenItem(item);
        return;
    }
    // A button acts as a click at its centre would.
    const QPoint centre = PartRect(part).center();
    const ScrollerModel::Click click = model_.ButtonUp(centre.x(), centre.y());
    // The picture is brought up to date before the signals reach the parent.
    Changed();
    if (click.options) emit optionsClicked();
    if (click.showList != 0) emit tickerShowList(click.showList);
}

void CScrollStaticRev2::SetButtons(bool shown) {
    model_.SetButtons(shown);
    Changed();
}

void CScrollStaticRev2::SetFeedColor(std::uint32_t colour) {
    model_.SetFeedColour(colour);
    Changed();
}

void CScrollStaticRev2::SetSiteNameDisplay(bool on) {
    SyncSize();
    model_.SetSiteNameDisplay(on);
    Changed();
}

void CScrollStaticRev2::SetAntialiasLevel(int level) {
    model_.SetAntialiasLevel(level);
    Changed();
}

void CScrollStaticRev2::SetEffectStyle(int style) {
    SyncSize();
    model_.SetEffectStyle(style);
    Changed();
}

void CScrollStaticRev2::SetScrollSpeed(int framesPerSecond) {
    model_.SetSpeed(framesPerSecond);
    Changed();
}

void CScrollStaticRev2::SetScrollStep(int step) {
    model_.SetStep(step);
    Changed();
}

void CScrollStaticRev2::SetFontName(const QString& face) {
    // Sizes are in tenths of a point, indexed by the Font enum. The rasterizers draw at
    // ScrollerFonts::DrawnTenths of each size, while the measurers lay out at the size itself.
    const int tenths[kFontCount] = {ScrollerFonts::kLowerLineTenths,
                                    ScrollerFonts::kUpperLineTenths,
                                    ScrollerFonts::kSiteNameTenths};
    for (int i = 0; i < kFontCount; ++i) {
        rasterizers_[i] =
            std::make_unique<SystemFontRasterizer>(face, ScrollerFonts::DrawnTenths(tenths[i]));
        measurers_[i] = std::make_unique<SystemFontMeasurer>(face, tenths[i]);
    }
    // The widget owns the fonts through the unique_ptrs; the painter and the model only hold the
    // raw pointers handed over here.
    painter_.SetRasterizers(rasterizers_[kLowerFont].get(), rasterizers_[kUpperFont].get(),
                            rasterizers_[kSiteFont].get());
    model_.SetMeasurers(measurers_[kLowerFont].get(), measurers_[kUpperFont].get(),
                        measurers_[kSiteFont].get());
    // This uses Relayout, Redraw and Schedule rather than Changed, because new measurers change
    // the layout even when the size has not changed.
    model_.Relayout();
    Redraw();
    Schedule();
}

QString CScrollStaticRev2::FontFamily() const {
    // The family the lower-line rasterizer actually uses, which may differ from the face asked
    // for.
    return rasterizers_[kLowerFont] ? rasterizers_[kLowerFont]->Family() : QString();
}

void CScrollStaticRev2::SetBackColor(std::uint32_t colorref) {
    model_.SetBackColour(colorref);
    Changed();
}

void CScrollStaticRev2::StartAnimation(bool relayout) {
    SyncSize();
    // A speed of 0 or less stops everything here and leaves frameInterval_ as it was.
    if (model_.Speed() <= 0) {
        model_.ResetScrollPosition();
        animating_ = false;
        Changed();
        return;
    }
    // Above 1000 frames per second the period would be 0: a busy loop.
    frameInterval_ = std::max(1, 1000 / model_.Speed());
    animating_ = true;
    if (relayout) model_.RestartLayout();
    // Schedule leaves a running frame timer alone, so stopping it here makes Schedule start it
    // again with the new period.
    frameTimer_.stop();  // the new period starts now
    Changed();
}

void CScrollStaticRev2::StopAnimation() {
    frameTimer_.stop();
    wakeTimer_.stop();
    animating_ = false;
}

void CScrollStaticRev2::SetOpenList(int which) {
    model_.SetOpenList(which);
    Changed();
}

// There are three cases. Nothing is done when the surface is current and the glyph already
// matches. The whole picture is redrawn when the surface is stale. Otherwise only the indicator is
// painted and only its area is updated.
void CScrollStaticRev2::DrawBusyIndicator(bool on) {
    SyncSize();
    const bool current = PictureCurrent();
    if (current && model_.StatusGlyph() == on) return;
    model_.SetStatusGlyph(on);
    if (!current) {
        Redraw();
        return;
    }
    painter_.PaintIndicator(surface_, model_);
    // shown_ takes the new glyph state, so the next PictureCurrent still holds.
    shown_ = model_.CurrentPicture();
    const ScrollerRect area = ScrollerGeometry::IndicatorArea();
    update(area.left, area.top, area.width(), area.height());
}

void CScrollStaticRev2::Redraw() {
    // Unlike Changed, this always paints, current or not.
    SyncSize();
    DrawPicture();
    update();
}

void CScrollStaticRev2::AnimationTick() {
    SyncSize();
    // The tick either reports that a line's hold has ended, so the parent is asked for its next
    // item, or asks for a frame. Even then, a frame that leaves the picture unchanged draws
    // nothing.
    switch (model_.Tick()) {
        case ScrollerModel::Frame::kNextHeadline:
            emit tickerNextHeadline();
            break;
        case ScrollerModel::Frame::kNextInfo:
            emit tickerNextInfo();
            break;
        case ScrollerModel::Frame::kDraw:
            if (!PictureCurrent()) Redraw();
            break;
    }
    // Rescheduling after every tick lets the model switch between running frames and sleeping.
    Schedule();
}

bool CScrollStaticRev2::event(QEvent* event) {
    // The base class handles the event first, and its result is returned unchanged.
    const bool handled = QWidget::event(event);
    // Moved to a screen of another density: the picture is drawn anew there.
    bool ratioChanged = event->type() == QEvent::ScreenChangeInternal;
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    ratioChanged = ratioChanged || event->type() == QEvent::DevicePixelRatioChange;
#endif
    if (ratioChanged) {
        SyncSize();
        if (!PictureCurrent()) Redraw();
    }
    return handled;
}

void CScrollStaticRev2::paintEvent(QPaintEvent* event) {
    // A change of density without its event still gets a sharp picture.
    SyncSize();
    if (!PictureCurrent()) DrawPicture();
    if (surface_.Empty()) return;
    // The surface's pixels are shown as they are, without a copy.
    const int scale = painter_.Scale();
    // The QImage wraps the surface's buffer (stride width × 4, 0x00RRGGBB matching Format_RGB32)
    // and is used only during this paint.
    QImage image(reinterpret_cast<const uchar*>(surface_.Pixels()), surface_.Width(),
                 surface_.Height(), surface_.Width() * 4, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    QPainter painter(this);
    // The dirty rectangle is in logical pixels and clipped to the widget; the source is the same
    // rectangle times the scale. For example, (10, 0, 50, 20) at scale 2 reads (20, 0, 100, 40).
    const QRect shown = event->rect() & rect();
    painter.drawImage(QRectF(shown), image,
                      QRectF(shown.x() * scale, shown.y() * scale, shown.width() * scale,
                             shown.height() * scale));
}

void CScrollStaticRev2::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    SyncSize();
    // A resize always redraws in full.
    Redraw();
    Schedule();
}

void CScrollStaticRev2::mousePressEvent(QMouseEvent* event) {
    // The scroller keeps its clicks: the strip is not dragged from here.
    event->accept();
}

void CScrollStaticRev2::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // Only a left release counts; other buttons are accepted and dropped.
    if (event->button() != Qt::LeftButton) return;
    SyncSize();
    const QPoint at = event->position().toPoint();
    const ScrollerModel::Click click = model_.ButtonUp(at.x(), at.y());
    Changed();
    if (click.options) emit optionsClicked();
    if (click.showList != 0) emit tickerShowList(click.showList);
}

void CScrollStaticRev2::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton) return;
    SyncSize();
    const QPoint at = event->position().toPoint();
    // The model returns an item only when the point hits a line that has one to open.
    if (const std::optional<RssItem> item = model_.DoubleClick(at.x(), at.y())) {
        emit tickerOpenItem(*item);
    }
}
