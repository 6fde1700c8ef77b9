#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QString>

#include "ticker/core/TextMeasurer.h"

// Measures headline text with a system font at its own size (96 dots per
// inch, like SystemFontRasterizer), for laying the scroller's lines out.
class SystemFontMeasurer : public TextMeasurer {
public:
    // `face` is resolved like SystemFontRasterizer resolves it.
    SystemFontMeasurer(const QString& face, int pointSizeTenths);

    int TextWidth(std::string_view text) override;
    int LineHeight() override;

    const QString& Family() const { return family_; }

private:
    QString family_;
    QFont font_;
    QFontMetrics metrics_;
};
