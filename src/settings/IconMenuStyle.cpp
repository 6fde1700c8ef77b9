/*
 * Gives the icon menus a proxy style over Fusion that sizes menu items from their label text and
 * paints them itself: an icon column, a check box or icon in it, the label and shortcut, and a
 * submenu arrow. sizeFromContents goes through MeasureItem, whose running widest_ makes each later
 * item at least as wide as the widest one measured before it. drawControl and drawPrimitive take
 * over the menu item, panel and frame, and leave every other element to Fusion.
 */
#include "settings/IconMenuStyle.h"

#include <algorithm>

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

#include "settings/CIconMenu.h"

namespace {

// Labels, separators and the text rectangle all start this far from the item's left edge, past the
// icon column and the gap.
constexpr int kTextLeft = CIconMenu::kIconColumnWidth + CIconMenu::kTextGap;
constexpr int kIconSize = 16;

// The item text without the shortcut that follows a tab.
QString Label(const QStyleOptionMenuItem& item) {
    return item.text.section(QLatin1Char('\t'), 0, 0);
}

// Returns everything after the first tab. When the text has no tab the result is empty, and
// nothing is drawn right-aligned.
QString Shortcut(const QStyleOptionMenuItem& item) {
    const auto tab = item.text.indexOf(QLatin1Char('\t'));
    return tab < 0 ? QString() : item.text.mid(tab + 1);
}

// A 7 x 7 check mark: a 3-pixel stroke down to column 2, then up to column 6.
void DrawCheckMark(QPainter& painter, const QRect& box) {
    // Each entry is the top row of a 3-pixel vertical run in that column. The run sinks from row 2
    // to row 4 over columns 0 to 2, then climbs back to row 0 at column 6.
    static constexpr int kStrokeTop[CIconMenu::kCheckMarkSize] = {2, 3, 4, 3, 2, 1, 0};
    // Centres the mark in the box using integer halves, so an odd leftover pixel goes to the right
    // and bottom.
    const int left = box.left() + (box.width() - CIconMenu::kCheckMarkSize) / 2;
    const int top = box.top() + (box.height() - CIconMenu::kCheckMarkSize) / 2;
    for (int x = 0; x < CIconMenu::kCheckMarkSize; ++x)
        painter.fillRect(left + x, top + kStrokeTop[x], 1, 3, CIconMenu::kCheckMarkColor);
}

void DrawSubmenuArrow(QPainter& painter, const QRect& rect, const QColor& color) {
    // The arrow's flat left side sits half the arrow space in from the right edge. From there it
    // points right, 4 pixels wide and 8 pixels high, centred on the row.
    const int x = rect.right() - CIconMenu::kArrowSpace / 2 - 1;
    const int y = rect.top() + rect.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPolygon(QPolygon({QPoint(x, y - 4), QPoint(x + 4, y), QPoint(x, y + 4)}));
}

}  // namespace

// QProxyStyle takes ownership of the Fusion style it wraps.
IconMenuStyle::IconMenuStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

QSize IconMenuStyle::MeasureItem(const QStyleOptionMenuItem& item) const {
    // Separators report the current widest width, so they never widen the menu themselves.
    if (item.menuItemType == QStyleOptionMenuItem::Separator)
        return {widest_, CIconMenu::kSeparatorHeight};
    const QFontMetrics metrics(item.font);
    // TextShowMnemonic measures the label as it will be drawn, with the mnemonic ampersand hidden.
    const int text = metrics.size(Qt::TextSingleLine | Qt::TextShowMnemonic, Label(item)).width();
    // widest_ only grows. For example, once a 120-pixel label plus kTextLeft has been measured,
    // every later item, however short, reports at least that width.
    widest_ = std::max(widest_, text + kTextLeft);
    return {widest_, CIconMenu::kItemHeight};
}

// Gives a one-pixel panel and vertical margin and no horizontal margin. This matches the panel
// fill, which starts the icon column at r.left() + 1.
int IconMenuStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                               const QWidget* widget) const {
    switch (metric) {
        case PM_MenuPanelWidth:
        case PM_MenuVMargin:
            return 1;
        case PM_MenuHMargin:
            return 0;
        case PM_SmallIconSize:
            return kIconSize;
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

QSize IconMenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                      const QSize& size, const QWidget* widget) const {
    // Contents other than menu items, and options that are not menu item options, keep Fusion's
    // sizes.
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (type != CT_MenuItem || !item)
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    const QSize measured = MeasureItem(*item);
    // The arrow space is added to every item, submenu or not. DrawItem ends the text rectangle
    // this same distance before the right edge.
    return {measured.width() + CIconMenu::kArrowSpace, measured.height()};
}

void IconMenuStyle::drawControl(ControlElement element, const QStyleOption* option,
                                QPainter* painter, const QWidget* widget) const {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element == CE_MenuItem && item && painter) {
        // DrawItem changes the pen, brush and font; save and restore keep those changes from
        // carrying into the next element drawn with this painter.
        painter->save();
        DrawItem(*item, *painter);
        painter->restore();
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void IconMenuStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                  QPainter* painter, const QWidget* widget) const {
    if (element == PE_PanelMenu && option && painter) {
        // The icon column runs through the margins above and below the items.
        const QRect r = option->rect;
        painter->fillRect(r, CIconMenu::kBackgroundColor);
        painter->fillRect(QRect(r.left() + 1, r.top(), CIconMenu::kIconColumnWidth, r.height()),
                          CIconMenu::kIconColumnColor);
        return;
    }
    if (element == PE_FrameMenu && option && painter) {
        painter->save();
        painter->setPen(CIconMenu::kMenuFrameColor);
        painter->setBrush(Qt::NoBrush);
        // Shrinking the rectangle by one on the right and bottom keeps the one-pixel outline
        // inside option->rect.
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        painter->restore();
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void IconMenuStyle::DrawItem(const QStyleOptionMenuItem& item, QPainter& painter) const {
    const QRect r = item.rect;
    // The item repaints its own slice of the icon column and background, so it lines up with the
    // panel fill drawn by drawPrimitive.
    const QRect iconColumn(r.left(), r.top(), CIconMenu::kIconColumnWidth, r.height());
    painter.fillRect(iconColumn, CIconMenu::kIconColumnColor);
    painter.fillRect(r.adjusted(CIconMenu::kIconColumnWidth, 0, 0, 0), CIconMenu::kBackgroundColor);

    if (item.menuItemType == QStyleOptionMenuItem::Separator) {
        // Draws a one-pixel line at mid height, from where the text starts to the right edge, so
        // it stays out of the icon column.
        const int y = r.top() + r.height() / 2;
        painter.fillRect(QRect(QPoint(r.left() + kTextLeft, y), QPoint(r.right(), y)),
                         CIconMenu::kDisabledColor);
        return;
    }

    const bool enabled = item.state & State_Enabled;
    if (enabled && (item.state & State_Selected)) {
        // Selection is shown only on enabled items: a fill inset by one pixel, then a frame on the
        // outer edge.
        painter.fillRect(r.adjusted(1, 1, -1, -1), CIconMenu::kSelectionFillColor);
        painter.setPen(CIconMenu::kSelectionFrameColor);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r.adjusted(0, 0, -1, -1));
    }
    // A checked item gets a framed box inset one pixel in the icon column. An icon, if there is
    // one, is drawn over that box afterwards.
    if (item.checkType != QStyleOptionMenuItem::NotCheckable && item.checked) {
        const QRect box = iconColumn.adjusted(1, 1, -1, -1);
        painter.fillRect(box, CIconMenu::kCheckFillColor);
        painter.setPen(CIconMenu::kCheckFrameColor);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box.adjusted(0, 0, -1, -1));
        DrawCheckMark(painter, box);
    }
    if (!item.icon.isNull()) {
        // Disabled items take the icon's disabled mode, so the picture greys along with the text.
        const QPixmap pixmap = item.icon.pixmap(QSize(kIconSize, kIconSize),
                                                enabled ? QIcon::Normal : QIcon::Disabled);
        painter.drawPixmap(iconColumn.left() + (iconColumn.width() - kIconSize) / 2,
                           iconColumn.top() + (iconColumn.height() - kIconSize) / 2, kIconSize,
                           kIconSize, pixmap);
    }

    const QColor textColor = enabled ? CIconMenu::kTextColor : CIconMenu::kDisabledColor;
    // The text stops kArrowSpace before the right edge, the same space sizeFromContents added.
    // This keeps a right-aligned shortcut clear of the submenu arrow.
    const QRect textRect(QPoint(r.left() + kTextLeft, r.top()),
                         QPoint(r.right() - CIconMenu::kArrowSpace, r.bottom()));
    painter.setFont(item.font);
    painter.setPen(textColor);
    const int flags = Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
    // The label and the shortcut are drawn into the same rectangle, one left-aligned and the other
    // right-aligned.
    painter.drawText(textRect, flags | Qt::AlignLeft, Label(item));
    const QString shortcut = Shortcut(item);
    if (!shortcut.isEmpty()) painter.drawText(textRect, flags | Qt::AlignRight, shortcut);
    if (item.menuItemType == QStyleOptionMenuItem::SubMenu) DrawSubmenuArrow(painter, r, textColor);
}
