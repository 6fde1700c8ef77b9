/*
 * Checks PicturePlacement on an 88 x 31 control. Place centres any side of the picture shorter
 * than the control and cuts a longer side to its top-left part. Paint copies that part onto a
 * white background, covering whatever the control showed before.
 */
#include "ticker/core/PicturePlacement.h"

#include <gtest/gtest.h>

namespace {

// A picture whose every pixel differs from white and from its neighbours.
PixelSurface Pattern(int width, int height) {
    // Pixel values 0x100000 + y * 0x1000 + x differ for each x below 0x1000 and are never white,
    // so a misplaced or missing copy shows.
    PixelSurface picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) picture.SetPixel(x, y, 0x100000u + y * 0x1000u + x);
    }
    return picture;
}

}  // namespace

TEST(PicturePlacement, CentresShortSidesAndCutsLongOnes) {
    struct Case {
        const char* name;
        int pictureWidth, pictureHeight;
        PicturePlacement want;  // in an 88 x 31 control
    } cases[] = {
        {"exact", 88, 31, {0, 0, 88, 31}},
        {"smaller: centred", 40, 11, {24, 10, 40, 11}},
        {"odd margins round down", 41, 12, {23, 9, 41, 12}},
        {"larger: top-left part", 200, 60, {0, 0, 88, 31}},
        {"wider, shorter", 120, 11, {0, 10, 88, 11}},
        {"narrower, taller", 10, 100, {39, 0, 10, 31}},
        {"one pixel", 1, 1, {43, 15, 1, 1}},
    };
    for (const Case& c : cases) {
        // Margins round down: a 41 x 12 picture gives left (88 - 41) / 2 = 23 and top (31 - 12) /
        // 2 = 9.
        const PicturePlacement got =
            PicturePlacement::Place(88, 31, c.pictureWidth, c.pictureHeight);
        EXPECT_EQ(got.left, c.want.left) << c.name;
        EXPECT_EQ(got.top, c.want.top) << c.name;
        EXPECT_EQ(got.width, c.want.width) << c.name;
        EXPECT_EQ(got.height, c.want.height) << c.name;

        // The copied block sits exactly there, surrounded by white.
        PixelSurface client(88, 31);
        client.Fill(0x123456);  // an earlier face must not show through
        PicturePlacement::Paint(Pattern(c.pictureWidth, c.pictureHeight), client);
        const PixelSurface source = Pattern(c.pictureWidth, c.pictureHeight);
        for (int y = 0; y < 31; ++y) {
            for (int x = 0; x < 88; ++x) {
                const int px = x - c.want.left;
                const int py = y - c.want.top;
                const bool inside = px >= 0 && py >= 0 && px < c.want.width && py < c.want.height;
                // Inside the block each pixel must equal the source's at the same offset; outside
                // it, white.
                const std::int32_t want = inside ? source.GetPixel(px, py) : 0xFFFFFF;
                ASSERT_EQ(client.GetPixel(x, y), want) << c.name << " at " << x << "," << y;
            }
        }
    }
}

TEST(PicturePlacement, NoPictureGivesPlainWhite) {
    PixelSurface client(88, 31);
    client.Fill(0x123456);
    // A default PixelSurface serves as no picture; Paint must still clear the whole client to
    // white.
    PicturePlacement::Paint(PixelSurface(), client);
    for (int y = 0; y < 31; ++y) {
        for (int x = 0; x < 88; ++x) ASSERT_EQ(client.GetPixel(x, y), 0xFFFFFF);
    }
}
