/*
 * Shows a flat, checkable list of found sites as top-level items of a two-column tree. The check
 * box and name are in column 0, and the address is in column 1, which FitColumns keeps hidden on
 * every resize. While there are no rows, paintEvent draws the message instead of the list. Check
 * changes in column 0 become checksChanged; AddRow and SetAllChecked block that signal while they
 * work. Return on a row and a left double-click both report the row's index through rowActivated.
 */
#include "settings/CSearchListCtrl.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "settings/QtColorref.h"
#include "ticker/SystemFontRasterizer.h"

namespace {

enum Column { kNameColumn = 0, kAddressColumn = 1 };

}  // namespace

CSearchListCtrl::CSearchListCtrl(QWidget* parent) : QTreeWidget(parent) {
    messageFont_ = QFont(SystemFontRasterizer::ResolveFamily(QString()));
    messageFont_.setPointSize(10);
    messageFont_.setWeight(QFont::Normal);

    setColumnCount(2);
    setHeaderLabels({QString::fromUtf8("検索結果サイト一覧"), QString::fromUtf8("サイトアドレス")});
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Widths are set by FitColumns, not by the header stretching its last section.
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    // The list is announced by its name column's header.
    setAccessibleName(headerItem()->text(kNameColumn));
    FitColumns();

    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem*, int column) {
        // itemChanged fires for any change to a row. Only column 0, which holds the check box, is
        // passed on.
        if (column == kNameColumn) emit checksChanged();
    });
}

void CSearchListCtrl::SetMessage(const QString& message) {
    message_ = message;
    viewport()->update();
}

void CSearchListCtrl::AddRow(const QString& name, const QString& address) {
    auto* row = new QTreeWidgetItem;
    row->setText(kNameColumn, name);
    row->setText(kAddressColumn, address);
    // The address column is hidden; a screen reader still hears it.
    row->setData(kNameColumn, Qt::AccessibleDescriptionRole, address);
    row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable |
                  Qt::ItemNeverHasChildren);
    row->setCheckState(kNameColumn, Qt::Unchecked);
    const QSignalBlocker quiet(this);  // a new row changes no check
    addTopLevelItem(row);
}

QString CSearchListCtrl::RowName(int row) const {
    const QTreeWidgetItem* entry = topLevelItem(row);
    return entry ? entry->text(kNameColumn) : QString();
}

QString CSearchListCtrl::RowAddress(int row) const {
    const QTreeWidgetItem* entry = topLevelItem(row);
    return entry ? entry->text(kAddressColumn) : QString();
}

bool CSearchListCtrl::IsRowChecked(int row) const {
    const QTreeWidgetItem* entry = topLevelItem(row);
    return entry && entry->checkState(kNameColumn) == Qt::Checked;
}

void CSearchListCtrl::SetRowChecked(int row, bool checked) {
    // An index outside the rows is ignored.
    if (QTreeWidgetItem* entry = topLevelItem(row))
        entry->setCheckState(kNameColumn, checked ? Qt::Checked : Qt::Unchecked);
}

void CSearchListCtrl::SetAllChecked(bool checked) {
    {
        const QSignalBlocker quiet(this);
        // The blocker ends with this inner scope, so exactly one checksChanged goes out below.
        for (int row = 0; row < RowCount(); ++row) SetRowChecked(row, checked);
    }
    viewport()->update();
    emit checksChanged();
}

int CSearchListCtrl::CheckedCount() const {
    int count = 0;
    for (int row = 0; row < RowCount(); ++row) count += IsRowChecked(row) ? 1 : 0;
    return count;
}

void CSearchListCtrl::FitColumns() {
    // Example: a 500-pixel viewport gives the name column 500 × 98 / 100 = 490 pixels.
    setColumnWidth(kNameColumn, viewport()->width() * kNameColumnPercent / 100);
    setColumnWidth(kAddressColumn, 0);
    setColumnHidden(kAddressColumn, true);
}

void CSearchListCtrl::paintEvent(QPaintEvent* event) {
    // With rows, or with an empty message, the list paints as usual.
    if (RowCount() > 0 || message_.isEmpty()) {
        QTreeWidget::paintEvent(event);
        return;
    }
    QPainter painter(viewport());
    const QRect area = viewport()->rect();
    painter.fillRect(area, Qt::white);
    painter.setFont(messageFont_);
    painter.setPen(ToQColor(messageColour_));
    // One line of the text's height is centred; further lines hang below it.
    const int top = (area.height() - QFontMetrics(messageFont_).height()) / 2;
    painter.drawText(QRect(area.left(), area.top() + top, area.width(), area.height() - top),
                     Qt::AlignHCenter | Qt::AlignTop, message_);
}

void CSearchListCtrl::keyPressEvent(QKeyEvent* event) {
    // Return opens the current row here; it must not reach the sheet's OK.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // With no current row the key is still consumed, but no signal is sent.
        if (currentItem()) emit rowActivated(indexOfTopLevelItem(currentItem()));
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void CSearchListCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    // The base class runs first, so the usual selection handling happens before the row is
    // reported.
    QTreeWidget::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton) return;
    QTreeWidgetItem* entry = itemAt(event->position().toPoint());
    // A double-click below the last row hits no item and reports nothing.
    if (!entry) return;
    setCurrentItem(entry);
    emit rowActivated(indexOfTopLevelItem(entry));
}

void CSearchListCtrl::resizeEvent(QResizeEvent* event) {
    QTreeWidget::resizeEvent(event);
    // The name column's width follows the viewport, so it is recomputed on every resize.
    FitColumns();
    viewport()->update();
}
