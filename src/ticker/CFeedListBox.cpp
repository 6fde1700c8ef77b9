/*
 * A list widget that keeps each feed item as the text of its row and draws every row itself. Items
 * go in through FeedListRow::LineFor and come back through FeedListRow::ItemFrom, both when a row
 * is drawn and when it is double-clicked. The delegate sends painting to DrawRow, which fills the
 * row, draws the separator and labels, and takes the date, site and title from ShownIn, cut to
 * their cells. SetColours keeps the row fill and the viewport background the same.
 */
#include "CFeedListBox.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>

#include "ticker/SystemFontRasterizer.h"
#include "ticker/core/FeedListGeometry.h"
#include "ticker/core/FeedListRow.h"
#include "ticker/core/PixelSurface.h"

namespace {

// COLORREF keeps red in the low byte while QColor::fromRgb expects it in the high one; example:
// 0x6699FF becomes 0xFF9966.
QColor FromColorref(std::uint32_t colorref) {
    return QColor::fromRgb(PixelSurface::SwapRedBlue(colorref));
}

// PixelRect's right and bottom are exclusive, so the size goes in as width and height rather than
// as QRect's inclusive corner.
QRect ToQRect(const PixelRect& r) {
    return QRect(r.left, r.top, r.width(), r.height());
}

QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Feed text may carry line breaks and tabs; a cell shows one line.
QString OneLine(QString text) {
    // Each break or tab becomes one space, so the text keeps its length and is measured as one
    // line when elided.
    for (QChar& c : text) {
        if (c == u'\n' || c == u'\r' || c == u'\t') c = u' ';
    }
    return text;
}

// Draws `text` top-left aligned on one line, clipped to its cell.
void DrawCell(QPainter& painter, const QRect& cell, std::uint32_t colorref, const QString& text) {
    if (text.isEmpty() || cell.isEmpty()) return;
    // save and restore keep this cell's clip and pen from reaching the next cell.
    painter.save();
    painter.setClipRect(cell);
    painter.setPen(FromColorref(colorref));
    painter.drawText(cell, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    painter.restore();
}

}  // namespace

// Every row 33 pixels high; the drawing is the list box's own.
class CFeedListBox::RowDelegate : public QStyledItemDelegate {
public:
    explicit RowDelegate(CFeedListBox* box) : QStyledItemDelegate(box), box_(box) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        box_->DrawRow(*painter, option.rect, index.row(),
                      option.state.testFlag(QStyle::State_Selected));
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        // Only the height counts; the view sets the width, and uniform item sizes let it use this
        // hint for every row.
        return QSize(1, FeedListGeometry::kRowHeight);
    }

private:
    CFeedListBox* box_;
};

CFeedListBox::CFeedListBox(QWidget* parent) : QListWidget(parent) {
    rowFont_.setFamily(SystemFontRasterizer::ResolveFamily(QString()));
    rowFont_.setPixelSize(FeedListGeometry::FontPixels(FeedListGeometry::kRowFontTenths));
    setFont(rowFont_);
    setItemDelegate(new RowDelegate(this));
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUniformItemSizes(true);
    viewport()->setAutoFillBackground(true);
    // Called with the default colours so the viewport background matches the rows from the start.
    SetColours(backColour_, selectedColour_);
}

CFeedListBox::~CFeedListBox() = default;

void CFeedListBox::SetColours(std::uint32_t back, std::uint32_t selectedBack) {
    backColour_ = back;
    selectedColour_ = selectedBack;
    // Below the last row the list shows the row background too.
    QPalette palette = viewport()->palette();
    palette.setColor(QPalette::Base, FromColorref(back));
    palette.setColor(QPalette::Window, FromColorref(back));
    viewport()->setPalette(palette);
    viewport()->update();
}

void CFeedListBox::SetItems(const std::vector<RssItem>& items) {
    clear();
    for (const RssItem& item : items) AddItem(item);
}

void CFeedListBox::AddItem(const RssItem& item) {
    addItem(FromUtf8(FeedListRow::LineFor(item)));
}

RssItem CFeedListBox::ItemAt(int row) const {
    const QListWidgetItem* entry = item(row);
    if (!entry) return {};
    // toStdString yields UTF-8, matching the fromUtf8 in AddItem, so the item read back is the one
    // that was added.
    return FeedListRow::ItemFrom(entry->text().toStdString());
}

CFeedListBox::ShownRow CFeedListBox::Shown(int row) const {
    if (!item(row)) return {};
    return ShownIn(ItemAt(row), RowRect(row));
}

QRect CFeedListBox::RowRect(int row) const {
    return visualItemRect(item(row));
}

CFeedListBox::ShownRow CFeedListBox::ShownIn(const RssItem& item, const QRect& rowRect) const {
    const QFontMetrics metrics(rowFont_);
    const FeedListGeometry::RowLayout layout = FeedListGeometry::LayOutRow(
        {rowRect.left(), rowRect.top(), rowRect.right() + 1, rowRect.bottom() + 1}, 0,
        metrics.height());
    ShownRow shown;
    shown.date = FromUtf8(FeedListRow::DateColumn(item.date));
    // A cell narrower than zero is clamped to width 0 before eliding; the date is not elided.
    shown.site = metrics.elidedText(OneLine(FromUtf8(item.siteName)), Qt::ElideRight,
                                    std::max(0, layout.site.width()));
    shown.title = metrics.elidedText(OneLine(FromUtf8(item.title)), Qt::ElideRight,
                                     std::max(0, layout.title.width()));
    return shown;
}

void CFeedListBox::DrawRow(QPainter& painter, const QRect& rowRect, int row, bool selected) const {
    painter.save();
    painter.fillRect(rowRect, FromColorref(selected ? selectedColour_ : backColour_));

    const QFontMetrics metrics(rowFont_);
    // Half a scroll-bar arrow keeps the separator's end clear of the bar.
    const int halfArrow = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) / 2;
    const FeedListGeometry::RowLayout layout = FeedListGeometry::LayOutRow(
        {rowRect.left(), rowRect.top(), rowRect.right() + 1, rowRect.bottom() + 1}, halfArrow,
        metrics.height());
    const FeedListGeometry::Run& sep = layout.separator;
    if (sep.length > 0) {
        painter.fillRect(QRect(sep.x, sep.y, sep.length, 1), FromColorref(kSeparatorColour));
    }

    painter.setFont(rowFont_);
    DrawCell(painter, ToQRect(layout.dateLabel), kDateLabelColour, QStringLiteral("発信日時"));
    DrawCell(painter, ToQRect(layout.siteLabel), kSiteLabelColour, QStringLiteral("サイト名"));
    const QListWidgetItem* entry = item(row);
    if (entry) {
        // The item is read back from the row text along the same path as Shown, so the drawn text
        // matches what a double click opens.
        const ShownRow shown = ShownIn(FeedListRow::ItemFrom(entry->text().toStdString()), rowRect);
        DrawCell(painter, ToQRect(layout.date), kTextColour, shown.date);
        DrawCell(painter, ToQRect(layout.site), kTextColour, shown.site);
        DrawCell(painter, ToQRect(layout.title), kTextColour, shown.title);
    }
    painter.restore();
}

void CFeedListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    // The base handler runs first and keeps the usual selection behaviour.
    QListWidget::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton) return;
    // Only a row under the pointer opens; blank space below the rows does not.
    QListWidgetItem* entry = itemAt(event->position().toPoint());
    if (!entry) return;
    // The row becomes current before the signal, so slots see it selected.
    setCurrentItem(entry);
    emit itemOpened(ItemAt(row(entry)));
}

void CFeedListBox::resizeEvent(QResizeEvent* event) {
    QListWidget::resizeEvent(event);
    // Cells depend on the width: everything is drawn anew.
    viewport()->update();
}
