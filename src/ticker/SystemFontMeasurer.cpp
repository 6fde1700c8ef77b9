/*
 * Builds the font and its QFontMetrics once in the constructor from the resolved family, so each
 * call only converts the UTF-8 text to a QString and asks the metrics.
 */
#include "SystemFontMeasurer.h"

#include <cmath>

#include "SystemFontRasterizer.h"

namespace {

QFont MakeFont(const QString& family, int pointSizeTenths) {
    QFont font(family);
    // Tenths of a point become pixels at 96 per inch: 95 gives 95 x 96 / 720 = 12.67, rounded to
    // 13; the size is never below 1 pixel.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pointSizeTenths * 96.0 / 720.0))));
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
    return font;
}

}  // namespace

SystemFontMeasurer::SystemFontMeasurer(const QString& face, int pointSizeTenths)
    : family_(SystemFontRasterizer::ResolveFamily(face)),
      font_(MakeFont(family_, pointSizeTenths)),
      metrics_(font_) {}

int SystemFontMeasurer::TextWidth(std::string_view text) {
    return metrics_.horizontalAdvance(
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

int SystemFontMeasurer::LineHeight() {
    return metrics_.height();
}
