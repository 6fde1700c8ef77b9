/*
 * Paints a colour swatch as a gradient clipped to rounded corners and tells screen readers when
 * its colour changes, describing it through ColourTable::Describe().
 */
#include "settings/CColorStatic.h"

#include <QAccessible>
#include <QPainter>
#include <QPainterPath>

#include "settings/ColourTable.h"
#include "settings/ControlsAccessibility.h"
#include "settings/QtColorref.h"
#include "settings/SwatchGradient.h"

CColorStatic::CColorStatic(QWidget* parent) : QWidget(parent) {
    InstallControlsAccessibility();
}

void CColorStatic::SetColour(quint32 colour) {
    // Setting the same colour again repaints nothing and raises no accessibility event.
    if (colour == colour_) return;
    colour_ = colour;
    update();
    QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
}

QString CColorStatic::ValueText() const {
    return QString::fromStdString(ColourTable::Describe(colour_));
}

void CColorStatic::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QPainterPath corners;
    corners.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    painter.setClipPath(corners);
    // One full-width, one-pixel row for each colour SwatchGradientRows returns for this height.
    const std::vector<std::uint32_t> rows = SwatchGradientRows(colour_, height());
    for (int y = 0; y < static_cast<int>(rows.size()); ++y)
        painter.fillRect(0, y, width(), 1, ToQColor(rows[static_cast<std::size_t>(y)]));
}
