#include "CScrollStaticRev2.h"

#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "storage/ProgramFolders.h"
#include "ticker/core/ScrollerFonts.h"

namespace {

constexpr const char* kBigFontFile = "DuvovazOViv.ode";
constexpr const char* kMiniFontFile = "RssfontCMini.abf";
constexpr const char* kDefaultFace = "MS UI Gothic";

bool LoadLabel(LabelImage& label, int id) {
    QFile file(QStringLiteral(":/typealpha/%1").arg(id));
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.readAll();
    return label.Parse(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace

CScrollStaticRev2::CScrollStaticRev2(QWidget* parent, TickSource* ticks)
    : QWidget(parent), model_(ticks ? *ticks : steadyTicks_) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &CScrollStaticRev2::AnimationTick);

    EnsureSurface(ScrollerGeometry::kWideWidth, ScrollerGeometry::kHeight);
    LoadDecoration();
    resize(ScrollerGeometry::kNormalWidth, ScrollerGeometry::kHeight);
    SyncSize();
    SetFontName(QString::fromUtf8(kDefaultFace));
}

CScrollStaticRev2::~CScrollStaticRev2() {
    StopAnimation();
}

void CScrollStaticRev2::LoadDecoration() {
    const std::string folder = GetProgramFolder();
    // A missing font or label only leaves its symbols out.
    bigFont_.Load(folder + kBigFontFile);
    miniFont_.Load(folder + kMiniFontFile);
    LoadLabel(feedLabel_, LabelImage::kFeedLabelId);
    LoadLabel(infoLabel_, LabelImage::kInfoLabelId);
    painter_.SetSymbolFonts(&bigFont_, &miniFont_);
    painter_.SetLabels(feedLabel_.Empty() ? nullptr : &feedLabel_,
                       infoLabel_.Empty() ? nullptr : &infoLabel_);
}

void CScrollStaticRev2::EnsureSurface(int width, int height) {
    // The surface never shrinks: switching between normal and wide mode
    // keeps it; only a client larger than it needs a new one.
    width = std::max(width, surface_.Width());
    height = std::max(height, surface_.Height());
    if (width == surface_.Width() && height == surface_.Height()) return;
    if (surface_.Create(width, height)) surface_.Fill(0xFFFFFF);
}

void CScrollStaticRev2::SyncSize() {
    if (model_.Width() == width() && model_.Height() == height()) return;
    EnsureSurface(width(), height());
    model_.SetClientSize(width(), height());
    model_.Relayout();
}

void CScrollStaticRev2::SetFeedItem(const RssItem& item, std::uint32_t colour) {
    SyncSize();
    model_.SetFeedItem(item, colour);
}

void CScrollStaticRev2::SetInfoItem(const RssItem& item, std::uint32_t colour) {
    SyncSize();
    model_.SetInfoItem(item, colour);
}

void CScrollStaticRev2::SetFeedText(const std::string& text) {
    SyncSize();
    model_.SetFeedText(text);
}

void CScrollStaticRev2::SetInfoText(const std::string& text) {
    SyncSize();
    model_.SetInfoText(text);
}

void CScrollStaticRev2::SetSiteNameDisplay(bool on) {
    SyncSize();
    model_.SetSiteNameDisplay(on);
}

void CScrollStaticRev2::SetFontName(const QString& face) {
    const int tenths[kFontCount] = {ScrollerFonts::kLowerLineTenths,
                                    ScrollerFonts::kUpperLineTenths,
                                    ScrollerFonts::kSiteNameTenths};
    for (int i = 0; i < kFontCount; ++i) {
        rasterizers_[i] =
            std::make_unique<SystemFontRasterizer>(face, ScrollerFonts::DrawnTenths(tenths[i]));
        measurers_[i] = std::make_unique<SystemFontMeasurer>(face, tenths[i]);
    }
    painter_.SetRasterizers(rasterizers_[kLowerFont].get(), rasterizers_[kUpperFont].get(),
                            rasterizers_[kSiteFont].get());
    model_.SetMeasurers(measurers_[kLowerFont].get(), measurers_[kUpperFont].get(),
                        measurers_[kSiteFont].get());
    model_.Relayout();
    Redraw();
}

QString CScrollStaticRev2::FontFamily() const {
    return rasterizers_[kLowerFont] ? rasterizers_[kLowerFont]->Family() : QString();
}

void CScrollStaticRev2::SetBackColor(std::uint32_t colorref) {
    model_.SetBackColour(colorref);
    Redraw();
}

void CScrollStaticRev2::StartAnimation(bool relayout) {
    SyncSize();
    if (model_.Speed() <= 0) {
        model_.ResetScrollPosition();
        return;
    }
    // Above 1000 frames per second the period would be 0: a busy loop.
    timer_.start(std::max(1, 1000 / model_.Speed()));
    animating_ = true;
    if (relayout) model_.RestartLayout();
}

void CScrollStaticRev2::StopAnimation() {
    timer_.stop();
    animating_ = false;
}

void CScrollStaticRev2::SetOpenList(int which) {
    model_.SetOpenList(which);
    Redraw();
}

void CScrollStaticRev2::DrawBusyIndicator(bool on) {
    SyncSize();
    painter_.PaintIndicator(surface_, model_, on);
    const ScrollerRect area = ScrollerGeometry::IndicatorArea();
    update(area.left, area.top, area.width(), area.height());
}

void CScrollStaticRev2::Redraw() {
    SyncSize();
    painter_.PaintFrame(surface_, model_);
    update();
}

void CScrollStaticRev2::AnimationTick() {
    SyncSize();
    switch (model_.Tick()) {
        case ScrollerModel::Frame::kNextHeadline:
            emit tickerNextHeadline();
            break;
        case ScrollerModel::Frame::kNextInfo:
            emit tickerNextInfo();
            break;
        case ScrollerModel::Frame::kDraw:
            Redraw();
            break;
    }
}

void CScrollStaticRev2::paintEvent(QPaintEvent* event) {
    if (surface_.Empty()) return;
    // The surface's pixels are shown as they are, without a copy.
    const QImage image(reinterpret_cast<const uchar*>(surface_.Pixels()), surface_.Width(),
                       surface_.Height(), surface_.Width() * 4, QImage::Format_RGB32);
    QPainter painter(this);
    const QRect shown = event->rect() & QRect(0, 0, surface_.Width(), surface_.Height());
    painter.drawImage(shown.topLeft(), image, shown);
}

void CScrollStaticRev2::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Redraw();
}

void CScrollStaticRev2::mousePressEvent(QMouseEvent* event) {
    // The scroller keeps its clicks: the strip is not dragged from here.
    event->accept();
}

void CScrollStaticRev2::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton) return;
    SyncSize();
    const QPoint at = event->position().toPoint();
    const ScrollerModel::Click click = model_.ButtonUp(at.x(), at.y());
    if (click.swapped) Redraw();
    if (click.options) emit optionsClicked();
    if (click.showList != 0) emit tickerShowList(click.showList);
}

void CScrollStaticRev2::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton) return;
    SyncSize();
    const QPoint at = event->position().toPoint();
    if (const std::optional<RssItem> item = model_.DoubleClick(at.x(), at.y())) {
        emit tickerOpenItem(*item);
    }
}
