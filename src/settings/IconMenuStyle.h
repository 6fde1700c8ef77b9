#pragma once

#include <QProxyStyle>
#include <QSize>

class QStyleOptionMenuItem;

// Measures and draws the items of one CIconMenu. Each menu has its own style
// object because the item width grows with the widest text the menu has
// measured so far.
class IconMenuStyle : public QProxyStyle {
    Q_OBJECT
public:
    IconMenuStyle();

    // The item's size: 6 high for a separator, 22 otherwise; as wide as the
    // widest text plus the icon column and gap met so far (without the arrow
    // space the menu adds right of every item).
    QSize MeasureItem(const QStyleOptionMenuItem& item) const;

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;

private:
    void DrawItem(const QStyleOptionMenuItem& item, QPainter& painter) const;

    mutable int widest_ = 0;  // widest item measured so far
};
