/*
 * Checks the pixel surface, the label image and supersampled text drawing against worked-out
 * expectations. ReferenceBlend restates the blend one channel at a time, so BlendValue,
 * PaintCoverage and the coverage tests can be compared with it. The clip tests write every pixel
 * around a surface and count what lands. The text tests feed DrawRaster and Draw with prepared
 * rasters, built by Scratch from '#'/'.' rows or handed back by FakeRasterizer, and then read
 * single pixels back. Each test builds its own surfaces, so nothing is shared between tests.
 */
#include "ticker/core/PixelSurface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ticker/core/LabelImage.h"
#include "ticker/core/SupersampledText.h"

namespace {

// One channel at a time, the way the blend is defined.
std::uint32_t ReferenceBlend(std::uint32_t old, std::uint32_t colour, int weight) {
    std::uint32_t out = 0;
    // Only shifts 0, 8 and 16 are visited, so the top byte of either input never reaches the
    // result.
    for (int shift = 0; shift <= 16; shift += 8) {
        const int o = (old >> shift) & 0xFF;
        const int c = (colour >> shift) & 0xFF;
        const int d = (c - o) * weight;
        // Negative steps round toward minus infinity. Old 0xFF, colour 0 and weight 128 give d =
        // -32640 and a step of -128, so the result is 0x7F. The same weight from 0 toward 0xFF
        // gives 127, so both directions meet at 0x7F.
        const int step = d >= 0 ? d / 256 : -((-d + 255) / 256);  // rounded down
        out |= static_cast<std::uint32_t>(o + step) << shift;
    }
    return out;
}

TEST(PixelSurface, CreateRefusesBadSizes) {
    struct Case {
        int width, height;
        bool ok;
    } cases[] = {{3, 2, true},
                 {0, 5, false},
                 {5, -1, false},
                 {PixelSurface::kMaxSide + 1, 1, false},
                 {PixelSurface::kMaxSide, 1, true}};
    for (const Case& c : cases) {
        PixelSurface s;
        EXPECT_EQ(s.Create(c.width, c.height), c.ok) << c.width << "x" << c.height;
        // A surface whose Create failed reads as empty, and GetPixel answers -1 for it; a created
        // surface starts all zero, with the clip spanning all of it.
        EXPECT_EQ(s.Empty(), !c.ok);
        if (c.ok) {
            EXPECT_EQ(s.GetPixel(c.width - 1, c.height - 1), 0);
            EXPECT_EQ(s.ClipRight(), c.width);
            EXPECT_EQ(s.ClipBottom(), c.height);
        }
        EXPECT_EQ(s.GetPixel(0, 0), c.ok ? 0 : -1);
    }
}

TEST(PixelSurface, BlendMatchesPerChannelArithmetic) {
    const std::uint32_t colours[] = {0x000000, 0xFFFFFF, 0xFF00FF, 0x00FF00,
                                     0x123456, 0xFEDCBA, 0x80017F};
    for (std::uint32_t old : colours) {
        for (std::uint32_t colour : colours) {
            for (int weight : {1, 2, 100, 127, 128, 200, 254, 255}) {
                EXPECT_EQ(PixelSurface::BlendValue(old, colour, weight),
                          ReferenceBlend(old, colour, weight))
                    << std::hex << old << " " << colour << " " << std::dec << weight;
            }
        }
    }
    struct Case {
        std::uint32_t old, colour;
        int weight;
        std::uint32_t want;
    } edges[] = {
        {0x123456, 0xABCDEF, 0, 0x123456},   {0x123456, 0xABCDEF, -7, 0x123456},
        {0x123456, 0xABCDEF, 256, 0xABCDEF}, {0x123456, 0xABCDEF, 999, 0xABCDEF},
        {0xFFFFFF, 0x000000, 128, 0x7F7F7F}, {0x000000, 0xFFFFFF, 128, 0x7F7F7F},
        {0xFF000000, 0xFF000000, 128, 0},  // the top byte never leaks in
    };
    for (const Case& c : edges) {
        EXPECT_EQ(PixelSurface::BlendValue(c.old, c.colour, c.weight), c.want) << c.weight;
    }
}

TEST(PixelSurface, ClipDecidesEveryWrite) {
    struct Case {
        int x, y, w, h;
        int left, top, right, bottom;
    } cases[] = {
        {1, 1, 2, 2, 1, 1, 3, 3},
        {-5, -5, 7, 8, 0, 0, 2, 3},
        {3, 2, 100, 100, 3, 2, 6, 4},
        {2, 2, 0, 3, 0, 0, 0, 0},
        {2, 2, 3, -1, 0, 0, 0, 0},
        {9, 9, 2, 2, 6, 4, 6, 4},
        {2147483647, 0, 2147483647, 1, 6, 0, 6, 1},
    };
    for (const Case& c : cases) {
        PixelSurface s(6, 4);
        s.SetClip(c.x, c.y, c.w, c.h);
        EXPECT_EQ((std::vector<int>{s.ClipLeft(), s.ClipTop(), s.ClipRight(), s.ClipBottom()}),
                  (std::vector<int>{c.left, c.top, c.right, c.bottom}))
            << c.x << "," << c.y << " " << c.w << "x" << c.h;
        // The writes start one pixel outside every side, so off-surface SetPixel and Blend calls
        // must be dropped. Blend at weight 256 overwrites the 0xFF from SetPixel, so only in-clip
        // pixels end as 0xFF00.
        for (int y = -1; y <= 4; ++y) {
            for (int x = -1; x <= 6; ++x) {
                s.SetPixel(x, y, 0xFF);
                s.Blend(0xFF00, x, y, 256);
            }
        }
        PixelSurface filled(6, 4);
        filled.SetClip(c.x, c.y, c.w, c.h);
        filled.FillRect(-1, -1, 8, 6, 0xFF00);
        // A rectangle whose far corner overflows int must write nothing; if it wrote, some 0xFF00
        // pixels would turn to 0xFF and the count would fall short.
        filled.FillRect(2147483647, 2147483647, 2147483647, 2147483647, 0xFF);
        int written = 0;
        int fills = 0;
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 6; ++x) {
                written += s.GetPixel(x, y) == 0xFF00;
                fills += filled.GetPixel(x, y) == 0xFF00;
            }
        }
        // The number of 0xFF00 pixels must equal the clip's area, for single-pixel writes and for
        // FillRect alike.
        EXPECT_EQ(written, (c.right - c.left) * (c.bottom - c.top));
        EXPECT_EQ(fills, written);
    }

    PixelSurface s(2, 2);
    s.SetClip(0, 0, 0, 0);
    s.Fill(0xABCDEF);  // fill ignores the clip
    EXPECT_EQ(s.GetPixel(1, 1), 0xABCDEF);
    EXPECT_EQ(s.GetPixel(2, 0), -1);
    EXPECT_EQ(s.GetPixel(0, -1), -1);
    s.ResetClip();
    // PaintCoverage takes a percentage: 100 replaces the pixel, 50 blends with weight 50 * 255 /
    // 100 = 127, and 0 leaves the pixel as it was.
    s.PaintCoverage(0x000000, 0, 0, 100);
    s.PaintCoverage(0x000000, 1, 0, 50);
    s.PaintCoverage(0x000000, 0, 1, 0);
    EXPECT_EQ(s.GetPixel(0, 0), 0);
    EXPECT_EQ(s.GetPixel(1, 0), static_cast<std::int32_t>(ReferenceBlend(0xABCDEF, 0, 127)));
    EXPECT_EQ(s.GetPixel(0, 1), 0xABCDEF);
}

TEST(PixelSurface, ScaleAndSwapColours) {
    // Each channel is multiplied by the percentage and divided by 100, rounding down: 0xEF * 84 /
    // 100 = 200 = 0xC8 and 0xEB * 84 / 100 = 197 = 0xC5.
    EXPECT_EQ(PixelSurface::ScaleColour(0xEFEBEF, 84), 0xC8C5C8u);
    EXPECT_EQ(PixelSurface::ScaleColour(0xEFEBEF, 100), 0xEFEBEFu);
    EXPECT_EQ(PixelSurface::ScaleColour(0x80FF10, 150), 0xC0FF18u);  // capped at 255
    EXPECT_EQ(PixelSurface::ScaleColour(0x80FF10, -20), 0u);
    // The lowest and highest colour bytes change places, and the top byte is dropped.
    EXPECT_EQ(PixelSurface::SwapRedBlue(0x00AF0102), 0x0201AFu);
}

TEST(PixelSurface, LinesIncludeBothEnds) {
    struct Case {
        int x0, y0, x1, y1;
        std::vector<std::string> rows;
    } cases[] = {
        {0, 0, 4, 0, {"#####", ".....", ".....", "....."}},
        {4, 3, 4, 1, {".....", "....#", "....#", "....#"}},
        {0, 0, 3, 3, {"#....", ".#...", "..#..", "...#."}},
        {0, 3, 4, 1, {".....", "...##", ".##..", "#...."}},
        {2, 2, 2, 2, {".....", ".....", "..#..", "....."}},
        {-3, 0, 7, 0, {"#####", ".....", ".....", "....."}},  // cut by the surface
    };
    for (const Case& c : cases) {
        PixelSurface s(5, 4);
        // Colour 1 is used, so any pixel the line sets reads as non-zero.
        s.Line(c.x0, c.y0, c.x1, c.y1, 1);
        std::vector<std::string> rows;
        for (int y = 0; y < 4; ++y) {
            std::string row;
            for (int x = 0; x < 5; ++x) row += s.GetPixel(x, y) ? '#' : '.';
            rows.push_back(row);
        }
        EXPECT_EQ(rows, c.rows) << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1;
    }
}

TEST(LabelImage, ParseAndBlend) {
    LabelImage label;
    // Parse accepts what Encode produces even with bytes left over after the values. Each value is
    // a blend weight for the draw colour, so over black 256 gives the colour, 128 gives 0x7F per
    // channel and 0 changes nothing.
    ASSERT_TRUE(label.Parse(LabelImage::Encode(3, 1, {256, 128, 0}) + "trailing"));
    EXPECT_EQ(label.Width(), 3);
    PixelSurface s(4, 2);
    s.Fill(0x000000);
    label.Draw(s, 1, 1, 0xFFFFFF);
    EXPECT_EQ(s.GetPixel(1, 1), 0xFFFFFF);  // 256 replaces
    EXPECT_EQ(s.GetPixel(2, 1), 0x7F7F7F);  // 128: the average
    EXPECT_EQ(s.GetPixel(3, 1), 0);
    EXPECT_EQ(s.GetPixel(0, 1), 0);
    // Positions at the limits of int, at scale 1 and at scale 3, must draw without a fatal
    // failure.
    EXPECT_NO_FATAL_FAILURE(label.Draw(s, 2147483647, -2147483647 - 1, 0xFFFFFF));
    EXPECT_NO_FATAL_FAILURE(label.Draw(s, -2147483647 - 1, 0, 0xFFFFFF, 3));

    // Enlarged: each value covers a block, the position is in device pixels.
    PixelSurface dense(8, 4);
    dense.Fill(0x000000);
    // At factor 2 the 3 x 1 label placed at (1,1) covers x 1..6 and y 1..2. Its last two columns
    // stay black because the third value is 0.
    label.Draw(dense, 1, 1, 0xFFFFFF, 2);
    const std::int32_t want[4][8] = {
        {0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0xFFFFFF, 0xFFFFFF, 0x7F7F7F, 0x7F7F7F, 0, 0, 0},
        {0, 0xFFFFFF, 0xFFFFFF, 0x7F7F7F, 0x7F7F7F, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) EXPECT_EQ(dense.GetPixel(x, y), want[y][x]) << x << "," << y;
    }

    const std::string good = LabelImage::Encode(2, 2, {1, 2, 3, 4});
    struct Case {
        const char* name;
        std::string bytes;
    } bad[] = {
        {"empty", ""},
        {"size only", good.substr(0, 8)},
        {"one value short", good.substr(0, good.size() - 1)},
        {"zero width", LabelImage::Encode(0, 2, {})},
        {"absurd size", LabelImage::Encode(0x7FFFFFFF, 0x7FFFFFFF, {1})},
        {"size wraps around", LabelImage::Encode(0x40000000, 4, {1})},
    };
    for (const Case& c : bad) {
        EXPECT_FALSE(label.Parse(c.bytes)) << c.name;
        // A failed Parse leaves the label empty, even though the earlier Parse succeeded.
        EXPECT_TRUE(label.Empty()) << c.name;
    }
}

// A rasteriser that hands back prepared pictures and counts its calls.
class FakeRasterizer : public LineRasterizer {
public:
    ScratchRaster picture;
    std::vector<std::string> lines;
    // Every call records its line. An empty line gets an empty raster; any other line gets a copy
    // of picture, whatever the factor.
    ScratchRaster Render(std::string_view line, int) override {
        lines.emplace_back(line);
        return line.empty() ? ScratchRaster() : picture;
    }
};

// A scratch raster from rows of '#' (black) and '.' (white).
ScratchRaster Scratch(const std::vector<std::string>& rows) {
    ScratchRaster r;
    // rows[0] must exist, and its length sets the width. Black and white both carry 0xFF in the
    // top byte.
    r.width = static_cast<int>(rows[0].size());
    r.height = static_cast<int>(rows.size());
    for (const auto& row : rows) {
        for (char c : row) r.pixels.push_back(c == '#' ? 0xFF000000 : 0xFFFFFFFF);
    }
    return r;
}

TEST(SupersampledText, BlocksBecomeCoverage) {
    // N = 4: block 0 is half black (coverage 50), block 1 all black (100),
    // block 2 has one black pixel (6), block 3 one mid-grey pixel, which
    // counts by its darkness (3).
    const ScratchRaster raster = Scratch({
        "##..####....\x01...",
        "##..####........",
        "##..####........",
        "##..####...#....",
    });
    ScratchRaster fixed = raster;
    // Index 12 is row 0, column 12: the first pixel of block 3. Scratch made it white, and here it
    // becomes 0x808080.
    fixed.pixels[12] = 0x808080;
    const std::uint32_t ink = 0x000000;
    // Coverage is scaled by the opacity percent, capped at 100, and then becomes a blend weight of
    // coverage * 255 / 100. At opacity 50 the blocks give 25, 50, 3 and 1, and 250 acts as 100.
    // Coverage 50 at full opacity is weight 127, which takes white to 0x808080.
    struct Case {
        int opacity;
        std::vector<std::int32_t> want;
    } cases[] = {
        {100,
         {0x808080, 0x000000, static_cast<std::int32_t>(ReferenceBlend(0xFFFFFF, 0, 6 * 255 / 100)),
          static_cast<std::int32_t>(ReferenceBlend(0xFFFFFF, 0, 3 * 255 / 100))}},
        {50,
         {static_cast<std::int32_t>(ReferenceBlend(0xFFFFFF, 0, 25 * 255 / 100)), 0x808080,
          static_cast<std::int32_t>(ReferenceBlend(0xFFFFFF, 0, 3 * 255 / 100)),
          static_cast<std::int32_t>(ReferenceBlend(0xFFFFFF, 0, 1 * 255 / 100))}},
        {0, {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF}},
        {250,
         {0x808080, 0x000000, static_cast<std::int32_t>(ReferenceBlend(0xFFFFFF, 0, 6 * 255 / 100)),
          static_cast<std::int32_t>(ReferenceBlend(0xFFFFFF, 0, 3 * 255 / 100))}},
    };
    for (const Case& c : cases) {
        PixelSurface s(6, 2);
        s.Fill(0xFFFFFF);
        // The 4-row raster at N = 4 makes one output row, hence the return of 1. Column 0 and row
        // 1 stay white.
        EXPECT_EQ(SupersampledText::DrawRaster(s, fixed, 1, 0, ink, 4, c.opacity), 1);
        EXPECT_EQ((std::vector<std::int32_t>{s.GetPixel(1, 0), s.GetPixel(2, 0), s.GetPixel(3, 0),
                                             s.GetPixel(4, 0)}),
                  c.want)
            << "opacity " << c.opacity;
        EXPECT_EQ(s.GetPixel(0, 0), 0xFFFFFF);
        EXPECT_EQ(s.GetPixel(1, 1), 0xFFFFFF);
    }
}

TEST(SupersampledText, EdgesClipAndFactorOne) {
    const ScratchRaster raster = Scratch({"#.#", "###"});
    PixelSurface s(4, 3);
    s.Fill(0xFFFFFF);
    // N = 1: coverage is 0 or 100, pixel for pixel.
    EXPECT_EQ(SupersampledText::DrawRaster(s, raster, 2, 2, 0x0000FF, 1, 100), 2);
    EXPECT_EQ(s.GetPixel(2, 2), 0x0000FF);
    EXPECT_EQ(s.GetPixel(3, 2), 0xFFFFFF);  // the rest is cut at the surface's edges

    // A block cut by the raster's edge counts the missing pixels as white:
    // a 3 x 2 raster at N = 2 has blocks of 3/4 and 1/4 black.
    s.Fill(0xFFFFFF);
    s.SetClip(0, 0, 1, 3);
    // With the clip one column wide, only the first block is painted. It covers raster columns 0-1
    // of both rows, and three of those four pixels are black, so coverage is 75; the count is
    // still 1.
    EXPECT_EQ(SupersampledText::DrawRaster(s, raster, 0, 0, 0, 2, 100), 1);
    EXPECT_EQ(s.GetPixel(0, 0),
              static_cast<std::int32_t>(ReferenceBlend(0xFFFFFF, 0, 75 * 255 / 100)));
    EXPECT_EQ(s.GetPixel(1, 0), 0xFFFFFF) << "outside the clip";

    s.ResetClip();
    s.Fill(0xFFFFFF);
    // Placed at (-2,-1), only the raster's last pixel lands on the surface, yet the returned count
    // is still its full height of 2.
    EXPECT_EQ(SupersampledText::DrawRaster(s, raster, -2, -1, 0, 1, 100), 2);
    EXPECT_EQ(s.GetPixel(0, 0), 0);  // the raster's bottom-right pixel
    // A raster with a size but no pixels draws nothing and returns 0.
    EXPECT_EQ(SupersampledText::DrawRaster(s, ScratchRaster{5, 5, {}}, 0, 0, 0, 1, 100), 0)
        << "a raster without its pixels";
    // A position at INT_MAX must not stop the call, and the count is still 2.
    EXPECT_EQ(SupersampledText::DrawRaster(s, raster, 2147483647, 2147483647, 0, 1, 100), 2);
}

TEST(SupersampledText, LinesStackUntilTheBottom) {
    FakeRasterizer fake;
    fake.picture = Scratch({"####", "####", "####", "####", "####", "####", "####", "####"});
    PixelSurface s(4, 5);
    s.Fill(0xFFFFFF);
    // Each line is 8 / 4 = 2 pixels high: lines at y 0, 2, 4; the fourth
    // would start below the surface and is not even rendered.
    EXPECT_EQ(SupersampledText::Draw(s, fake, 0, 0, "a\nb\nc\nd", 0, 4, 100), 6);
    EXPECT_EQ(fake.lines, (std::vector<std::string>{"a", "b", "c"}));
    // Pixel (0,4) is the third line's top row, now black, so the third line was drawn.
    EXPECT_EQ(s.GetPixel(0, 4), 0);

    fake.lines.clear();
    // The empty line is still handed to the rasteriser but adds no height, so only "a" counts,
    // giving 2.
    EXPECT_EQ(SupersampledText::Draw(s, fake, 0, 1, "\na", 0, 4, 100), 2)
        << "an empty line takes no room";
    EXPECT_EQ(fake.lines, (std::vector<std::string>{"", "a"}));
    fake.lines.clear();
    // Starting at y 5, the surface's own height, nothing is rendered and 0 is returned.
    EXPECT_EQ(SupersampledText::Draw(s, fake, 0, 5, "a", 0, 4, 100), 0);
    EXPECT_TRUE(fake.lines.empty());
}

TEST(SupersampledText, FactorPerLevel) {
    const int want[] = {1, 4, 4, 8};
    for (int level = 0; level < 4; ++level)
        EXPECT_EQ(SupersampledText::FactorForLevel(level), want[level]);
    // Levels below 0 act as level 0, and levels above 3 act as level 3.
    EXPECT_EQ(SupersampledText::FactorForLevel(-1), 1);
    EXPECT_EQ(SupersampledText::FactorForLevel(9), 8);
}

}  // namespace
