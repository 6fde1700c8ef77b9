/*
 * A self-painted popup: paintEvent draws the white face, the title bar with the name, the outer
 * frame and the close mark, all placed by FeedListGeometry, and resizeEvent lays the CFeedListBox
 * into the rest. A double-clicked row or a left click released on the close mark emits a signal
 * and then closes the popup, which deletes itself.
 */
#include "CFeedListWnd.h"

#include <QMouseEvent>
#include <QPainter>

#include "ticker/CFeedListBox.h"
#include "ticker/core/FeedListGeometry.h"
#include "ticker/core/PixelSurface.h"

namespace {

QColor FromColorref(std::uint32_t colorref) {
    return QColor::fromRgb(PixelSurface::SwapRedBlue(colorref));
}

// A one-pixel outline along the inside of `r`.
void Frame(QPainter& painter, const QRect& r, const QColor& colour) {
    // QRect's bottom and right are inclusive, so all four lines lie inside r; for 100 by 14 at 0,0
    // they run along y 0 and 13 and x 0 and 99.
    painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), colour);
    painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), colour);
    painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), colour);
    painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), colour);
}

QRect ToQRect(const PixelRect& r) {
    return QRect(r.left, r.top, r.width(), r.height());
}

}  // namespace

CFeedListWnd::CFeedListWnd(const ItemList& items, const QString& name, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), name_(name) {
    // Every close, by either path, deletes the popup afterwards, so nothing may use it after
    // close.
    setAttribute(Qt::WA_DeleteOnClose);
    // Showing the list leaves the strip active; a click into the list
    // activates it as any window.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(name);
    setCursor(Qt::ArrowCursor);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    // Arial, or what the system puts in its place.
    nameFont_.setFamily(QStringLiteral("Arial"));
    nameFont_.setStyleHint(QFont::SansSerif);
    nameFont_.setPixelSize(FeedListGeometry::FontPixels(FeedListGeometry::kNameFontTenths));

    box_ = new CFeedListBox(this);
    box_->SetColours(kRowColour, kSelectedRowColour);
    // The items are copied into row text; later changes to the list do not reach the popup.
    box_->SetItems(items.items());
    box_->setFocus();
    connect(box_, &CFeedListBox::itemOpened, this, &CFeedListWnd::OnItemOpened);
}

CFeedListWnd::~CFeedListWnd() = default;

PixelRect CFeedListWnd::ListRect(const PixelRect& scroller, const PixelRect& screen) {
    return FeedListGeometry::ListRect(scroller, screen);
}

void CFeedListWnd::Open(const PixelRect& rect) {
    MoveTo(rect);
    show();
}

void CFeedListWnd::MoveTo(const PixelRect& rect) {
    setGeometry(ToQRect(rect));
}

void CFeedListWnd::OnItemOpened(const RssItem& item) {
    emit itemOpened(item);
    // The signal goes out first, so its slots run while the popup still exists.
    close();
}

void CFeedListWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int w = width();
    const QColor border = FromColorref(kBorderColour);
    painter.fillRect(rect(), Qt::white);
    Frame(painter, ToQRect(FeedListGeometry::TitleBar(w)), border);

    painter.setFont(nameFont_);
    painter.setPen(FromColorref(kNameColour));
    // The name starts 6 pixels in and is centred in the title bar's height; the width is clamped
    // at 0 for very narrow popups.
    painter.drawText(QRect(6, 0, std::max(0, w - 6), FeedListGeometry::kTitleBarHeight),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name_);

    Frame(painter, rect(), border);
    const QColor mark = FromColorref(kCloseMarkColour);
    for (const FeedListGeometry::Run& run : FeedListGeometry::CloseMark(w)) {
        painter.fillRect(QRect(run.x, run.y, run.length, 1), mark);
    }
}

void CFeedListWnd::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    // Other buttons, and releases outside the close area, go to the base handler.
    if (event->button() != Qt::LeftButton ||
        !FeedListGeometry::CloseArea(width()).Contains(p.x(), p.y())) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    emit closed();
    close();
}

void CFeedListWnd::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The box gets its place only here, from the popup's whole size.
    box_->setGeometry(ToQRect(FeedListGeometry::BoxArea(width(), height())));
}
