/*
 * Checks how text is turned into pixels: looking up a font family through Qt's font database,
 * falling back to an installed Japanese face, rendering text in pure black and white at an integer
 * scale factor, and drawing it anti-aliased onto a PixelSurface by averaging factor-by-factor
 * blocks. Fallback fonts are checked by comparing a character's ink with that of a code point no
 * font has. Colour glyphs must come out as shades of the line's colour. The last two tests load
 * the built-in label images from Qt resources and the generated bitmap fonts from the program
 * folder.
 */
#include <QFile>
#include <QFontDatabase>

#include "UiTestEnvironment.h"
#include "storage/ProgramFolders.h"
#include "ticker/SystemFontRasterizer.h"
#include "ticker/core/BitmapFont.h"
#include "ticker/core/LabelImage.h"
#include "ticker/core/PixelSurface.h"
#include "ticker/core/SupersampledText.h"

class SystemFontRasterizerTest : public QObject {
    Q_OBJECT

private slots:
    // A name no installed font has must resolve to an installed family that covers Japanese.
    // Resolving that result again must give it back unchanged, and an empty name never counts as a
    // family.
    void missingFacesFallBackToAnInstalledJapaneseFace() {
        const QString family =
            SystemFontRasterizer::ResolveFamily(QStringLiteral("No Such Face 123"));
        QVERIFY(QFontDatabase::hasFamily(family));
        QVERIFY(QFontDatabase::writingSystems(family).contains(QFontDatabase::Japanese));
        QCOMPARE(SystemFontRasterizer::ResolveFamily(family), family);
        QVERIFY(!SystemFontRasterizer::HasFamily(QString()));
    }

    void rendersPureBlackOnWhiteAtTheFactor() {
        SystemFontRasterizer rasterizer(QStringLiteral("MS UI Gothic"), 95);
        // The second argument is the scale factor. At 4 the raster is four times the size of the
        // factor-1 raster; the height check allows 3x so that rounding of the line height does not
        // fail it.
        const ScratchRaster one = rasterizer.Render("日本語 News", 1);
        const ScratchRaster four = rasterizer.Render("日本語 News", 4);
        QVERIFY(one.width > 0 && one.height > 0);
        QCOMPARE(four.width % 4, 0);
        QVERIFY(four.height >= 3 * one.height);
        // Pixels are one uint32 per pixel, row after row, with no padding.
        QCOMPARE(four.pixels.size(), static_cast<std::size_t>(four.width) * four.height);
        int black = 0;
        for (std::uint32_t p : four.pixels) {
            // Only 0 and 0xFFFFFF may appear, because all smoothing is left to the block averaging
            // in SupersampledText.
            QVERIFY2(p == 0 || p == 0xFFFFFF, "only black and white, no smoothing");
            black += p == 0;
        }
        QVERIFY(black > 0);
        QVERIFY(rasterizer.Render("", 4).pixels.empty());
    }

    void drawsEveryCharacterSomeInstalledFontHas() {
        // Emoji, a flag, a family sequence, a kanji outside the common set and
        // a combining mark: each comes from a fallback font and is drawn, as
        // ink in the line's colour, not as the box of a missing glyph.
        SystemFontRasterizer rasterizer(QString(), 95);
        // Counts the 4x4 blocks with any coverage at all. The integer division drops a partial
        // last row or column.
        auto inkOf = [&](const char* text) {
            const ScratchRaster raster = rasterizer.Render(text, 4);
            int ink = 0;
            for (int row = 0; row < raster.height / 4; ++row)
                for (int column = 0; column < raster.width / 4; ++column)
                    ink += SupersampledText::BlockCoverage(raster, 4, column, row) > 0;
            return std::pair{raster, ink};
        };
        // What a character no font has looks like (a private-use code point).
        const auto [missing, missingInk] = inkOf("\xF3\xB0\x80\x80");
        const struct {
            const char* name;
            const char* text;
        } cases[] = {
            {"fire", "\xF0\x9F\x94\xA5"},
            {"flag of Japan", "\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5"},
            {"family", "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"},
            {"rare kanji", "\xF0\xA0\xAE\xB7"},
            {"combining acute", "e\xCC\x81"},
        };
        for (const auto& c : cases) {
            const auto [raster, ink] = inkOf(c.text);
            QVERIFY2(ink > 0, c.name);
            // A character drawn from a fallback font must differ from the missing-glyph raster in
            // either width or pixels. Having ink alone would not tell it apart from the box.
            QVERIFY2(raster.width != missing.width || raster.pixels != missing.pixels, c.name);
        }
        // A colour glyph becomes a mask of the line's colour too.
        PixelSurface surface(60, 30);
        surface.Fill(0xFFFFFF);
        SupersampledText::Draw(surface, rasterizer, 0, 0, "\xF0\x9F\x94\xA5", 0xFF0000, 4, 100);
        int red = 0;
        for (int i = 0; i < surface.Width() * surface.Height(); ++i) {
            const std::uint32_t p = surface.Pixels()[i];
            const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            // A blend of pure red with white keeps green equal to blue and never above red. Any
            // other hue means the glyph's own colours leaked through.
            QVERIFY2(g == b && r >= g, "only shades of the line's colour");
            red += p != 0xFFFFFF;
        }
        QVERIFY(red > 0);
    }

    void supersamplingGivesPartialCoverage() {
        SystemFontRasterizer rasterizer(QString(), 95);
        PixelSurface surface(200, 20);
        surface.Fill(0xFFFFFF);
        const int height =
            SupersampledText::Draw(surface, rasterizer, 0, 0, "あいう ABC", 0x000000, 8, 100);
        QVERIFY(height > 8 && height < 20);
        int grey = 0;
        int ink = 0;
        for (int i = 0; i < surface.Width() * surface.Height(); ++i) {
            const std::uint32_t p = surface.Pixels()[i];
            // Ink means a blue channel below 0x80. Grey means neither pure black nor pure white,
            // which only partly covered 8x8 blocks can produce.
            ink += (p & 0xFF) < 0x80;
            grey += p != 0 && p != 0xFFFFFF;
        }
        QVERIFY(ink > 0);
        QVERIFY(grey > 0);
    }

    void labelsAreBuiltIn() {
        QByteArray bytes[2];
        const int ids[] = {LabelImage::kFeedLabelId, LabelImage::kInfoLabelId};
        for (int i = 0; i < 2; ++i) {
            // Each label is read from the resource ":/typealpha/" followed by its id. Both must
            // parse as 28x7 and differ byte for byte.
            QFile file(QStringLiteral(":/typealpha/%1").arg(ids[i]));
            QVERIFY(file.open(QIODevice::ReadOnly));
            bytes[i] = file.readAll();
            LabelImage label;
            QVERIFY(label.Parse(std::string_view(bytes[i].constData(), bytes[i].size())));
            QCOMPARE(label.Width(), 28);
            QCOMPARE(label.Height(), 7);
        }
        QVERIFY(bytes[0] != bytes[1]);
    }

    // The build writes both fonts beside the executables.
    void generatedFontsHoldEveryGlyphTheScrollerDraws() {
        const struct {
            const char* file;
            const char* codes;
        } fonts[] = {{"DuvovazOViv.ode", "n+jk12"}, {"RssfontCMini.abf", "12"}};
        for (const auto& f : fonts) {
            BitmapFont font;
            QVERIFY2(font.Load(GetProgramFolder() + f.file), f.file);
            QCOMPARE(font.Version(), 3);
            QVERIFY(font.Compressed());
            // Each listed character code must have a glyph of positive width in that font.
            for (const char* c = f.codes; *c; ++c) QVERIFY2(font.GlyphWidth(*c) > 0, f.file);
        }
    }
};

RSSSCRODA_UI_TEST_MAIN(SystemFontRasterizerTest)
#include "SystemFontRasterizerTest.moc"
