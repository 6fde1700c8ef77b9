/*
 * Renders one line of UTF-8 text in black on white, with aliased glyphs at `factor` times the
 * point size, and copies it out as 24-bit pixel values. The family is resolved once at
 * construction. Each Render builds its font, measures the text, paints it on a QImage and copies
 * the scanlines into the ScratchRaster. An empty raster comes back whenever nothing can be drawn.
 */
#include "SystemFontRasterizer.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <cmath>

namespace {

// Points become pixels at 96 dots per inch, as on the desktops the sizes
// were chosen for, whatever the screen reports.
constexpr double kDotsPerInch = 96.0;
// A line wider or taller than this (in scratch pixels) is not rendered.
constexpr int kMaxScratchSide = 32767;

}  // namespace

SystemFontRasterizer::SystemFontRasterizer(const QString& face, int pointSizeTenths)
    : family_(ResolveFamily(face)), pointSizeTenths_(pointSizeTenths) {}

// An empty name is refused before the font database is asked.
bool SystemFontRasterizer::HasFamily(const QString& face) {
    return !face.isEmpty() && QFontDatabase::hasFamily(face);
}

QString SystemFontRasterizer::JapaneseSansSerif() {
    // Gothic is the Japanese name of sans-serif faces; a proportional one is
    // preferred, as the two faces above are.
    const QStringList japanese = QFontDatabase::families(QFontDatabase::Japanese);
    // The first fixed-pitch match is kept only as a fallback in case no proportional match follows
    // it.
    QString fixedPitch;
    for (const QString& family : japanese) {
        if (!family.contains(QStringLiteral("Gothic"), Qt::CaseInsensitive) &&
            !family.contains(QStringLiteral("Sans"), Qt::CaseInsensitive)) {
            continue;
        }
        if (!QFontDatabase::isFixedPitch(family)) return family;
        if (fixedPitch.isEmpty()) fixedPitch = family;
    }
    // Fallback order: a fixed-pitch Gothic or Sans family, then any Japanese family, then the
    // general system font.
    if (!fixedPitch.isEmpty()) return fixedPitch;
    if (!japanese.isEmpty()) return japanese.front();
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

QString SystemFontRasterizer::ResolveFamily(const QString& face) {
    // The user's face is tried first, then the two named fallbacks in this order; the first
    // installed one wins.
    for (const QString& candidate :
         {face, QStringLiteral("MS UI Gothic"), QStringLiteral("ＭＳ Ｐゴシック")}) {
        if (HasFamily(candidate)) return candidate;
    }
    return JapaneseSansSerif();
}

ScratchRaster SystemFontRasterizer::Render(std::string_view line, int factor) {
    ScratchRaster raster;
    // A factor below 1 is treated as 1.
    const int n = std::max(1, factor);
    // For 9.5 points at factor 4: 9.5 x 4 x 96 / 72 = 50.67, rounded to 51 pixels.
    const int pixelSize =
        static_cast<int>(std::lround(pointSizeTenths_ / 10.0 * n * kDotsPerInch / 72.0));
    if (pixelSize <= 0 || line.empty()) return raster;

    QFont font(family_);
    font.setPixelSize(pixelSize);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
    const QString text = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
    const QFontMetrics metrics(font);
    int width = metrics.horizontalAdvance(text);
    const int height = metrics.height();
    if (width <= 0 || height <= 0) return raster;
    // The width is rounded up to a multiple of the factor so the image divides into whole blocks:
    // 101 at factor 4 becomes 104.
    width = (width + n - 1) / n * n;
    if (width > kMaxScratchSide || height > kMaxScratchSide) return raster;

    QImage image(width, height, QImage::Format_RGB32);
    // A null image means the allocation failed.
    if (image.isNull()) return raster;
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setFont(font);
        painter.setPen(Qt::black);
        // Drawing at the ascent puts the baseline there, so the tallest glyphs start at row 0.
        painter.drawText(0, metrics.ascent(), text);
    }

    raster.width = width;
    raster.height = height;
    raster.pixels.resize(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        std::uint32_t* out = raster.pixels.data() + static_cast<std::size_t>(y) * width;
        // Masking drops the top byte of each RGB32 pixel, leaving 0x000000 for text and 0xFFFFFF
        // for the background.
        for (int x = 0; x < width; ++x) out[x] = row[x] & 0xFFFFFF;
    }
    return raster;
}
