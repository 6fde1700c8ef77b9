#pragma once

#include <QFont>
#include <QString>

#include "ticker/core/LineRasterizer.h"

// Renders a line of headline text with the system's fonts for the
// supersampled text path: black on a white image at N times the size, with
// anti-aliasing switched off so that text pixels are pure black.
class SystemFontRasterizer : public LineRasterizer {
public:
    // `face` as the user chose it; `pointSizeTenths` like 95 for 9.5 points.
    SystemFontRasterizer(const QString& face, int pointSizeTenths);

    ScratchRaster Render(std::string_view line, int factor) override;

    // The family used for `face`: the face itself when it is installed, else
    // "MS UI Gothic", else "ＭＳ Ｐゴシック", else the system's Japanese
    // sans-serif. Qt would silently substitute a missing family, so each is
    // tested with QFontDatabase::hasFamily.
    static QString ResolveFamily(const QString& face);
    // Whether the family is installed.
    static bool HasFamily(const QString& face);
    // The Japanese sans-serif family of this system (fontconfig's choice).
    static QString JapaneseSansSerif();

    const QString& Family() const { return family_; }

private:
    QString family_;
    int pointSizeTenths_;
};
