/*
 * Fills a combo box with the installed font families that FilterFontFamilies keeps, judged by each
 * family's name, scalability and Japanese support. The drop-down rows and the closed box are both
 * drawn through the static PaintItem, so they look alike. The fixed font from ItemFont serves both
 * the widget and the delegate, and the delegate gives every row the height kItemHeight.
 */
#include "settings/CFontCombo.h"

#include <QAbstractItemView>
#include <QFontDatabase>
#include <QPainter>
#include <QStylePainter>
#include <QStyledItemDelegate>

#include "settings/FontFamilyFilter.h"
#include "ticker/SystemFontRasterizer.h"

namespace {

// Rows of the drop-down list: fixed height, drawn by CFontCombo::PaintItem.
class FontItemDelegate : public QStyledItemDelegate {
public:
    FontItemDelegate(QFont font, QObject* parent)
        : QStyledItemDelegate(parent), font_(std::move(font)) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QFontMetrics metrics(font_);
        const int width = metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString());
        // A row is at least as wide as the view, and wider when the name plus an indent on each
        // side needs more room.
        return {std::max(width + 2 * CFontCombo::kTextIndent, option.rect.width()),
                CFontCombo::kItemHeight};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // Saving and restoring keeps the pen, brush and font that PaintItem sets from carrying
        // into the next row.
        painter->save();
        CFontCombo::PaintItem(*painter, option.rect, index.data(Qt::DisplayRole).toString(),
                              option.state & QStyle::State_Selected,
                              option.state & QStyle::State_Enabled, font_);
        painter->restore();
    }

private:
    QFont font_;
};

}  // namespace

CFontCombo::CFontCombo(QWidget* parent) : QComboBox(parent) {
    const QFont font = ItemFont();
    setFont(font);
    setItemDelegate(new FontItemDelegate(font, this));
    Fill();
}

QFont CFontCombo::ItemFont() {
    // Uses the family ResolveFamily gives for an empty name, at a fixed 9 points, whatever the
    // widget font was before.
    QFont font(SystemFontRasterizer::ResolveFamily(QString()));
    font.setPointSize(9);
    return font;
}

QStringList CFontCombo::JapaneseFamilies() {
    std::vector<FontFamilyInfo> installed;
    for (const QString& family : QFontDatabase::families())
        installed.push_back(
            {family.toStdString(), QFontDatabase::isScalable(family),
             QFontDatabase::writingSystems(family).contains(QFontDatabase::Japanese)});
    QStringList names;
    for (const std::string& name : FilterFontFamilies(installed))
        names << QString::fromStdString(name);
    return names;
}

void CFontCombo::Fill() {
    // Clearing first lets a later Fill, such as the one the display page's OnInitialise makes,
    // refill the list without duplicates.
    clear();
    addItems(JapaneseFamilies());
}

void CFontCombo::PaintItem(QPainter& painter, const QRect& rect, const QString& name, bool selected,
                           bool enabled, const QFont& font) {
    painter.fillRect(rect, enabled ? kBackgroundColor : kDisabledBackgroundColor);
    QColor text = enabled ? kTextColor : kDisabledTextColor;
    if (selected && enabled) {
        painter.fillRect(rect, kSelectionFillColor);
        painter.setPen(kSelectionFrameColor);
        painter.setBrush(Qt::NoBrush);
        // The frame is shrunk by one pixel at the right and bottom, because a rectangle outlined
        // with a one-pixel pen reaches one pixel past rect's edges.
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        text = kSelectedTextColor;
    }
    painter.setFont(font);
    painter.setPen(text);
    painter.drawText(rect.adjusted(kTextIndent, 0, 0, 0),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name);
}

void CFontCombo::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // With text and icon cleared, the style draws only the frame and arrow, and PaintItem then
    // draws the text into the edit field.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    // The closed box shows its item as the list does, selected while focused.
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    PaintItem(painter, field, currentText(), hasFocus(), isEnabled(), font());
}
