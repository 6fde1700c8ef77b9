/*
 * Checks, against rectangles worked out by hand, where StripGeometry first places the strip in a
 * work area and how its Wide and Normal sizes move it, all against one 1920 by 1040 work area.
 */
#include "ticker/core/StripGeometry.h"

#include <gtest/gtest.h>

namespace {

const StripRect kWorkArea{0, 0, 1920, 1040};  // a taskbar below

TEST(StripGeometry, StartsFivePixelsInFromTheBottomRight) {
    // The strip is 424 by 46 with its bottom-right corner 5 pixels in: 1920-5=1915, 1915-424=1491,
    // 1040-5=1035, 1035-46=989.
    EXPECT_EQ(StripGeometry::Initial(kWorkArea), (StripRect{1491, 989, 1915, 1035}));
    EXPECT_EQ(StripGeometry::Initial({100, 50, 900, 650}), (StripRect{471, 599, 895, 645}));
}

TEST(StripGeometry, SizeModes) {
    struct Case {
        const char* name;
        bool wide;
        StripRect from;
        StripRect want;
    } cases[] = {
        {"wide grows to the right", true, {100, 200, 524, 246}, {100, 200, 584, 246}},
        {"wide at the right edge grows left", true, {1491, 989, 1915, 1035}, {1431, 989, 1915, 1035}},
        {"normal keeps the right edge", false, {1431, 989, 1915, 1035}, {1491, 989, 1915, 1035}},
        {"normal from a wide strip on the left", false, {0, 0, 484, 46}, {60, 0, 484, 46}},
        {"a strip below the work area keeps its bottom", true, {100, 1000, 524, 1040},
         {100, 994, 584, 1040}},
    };
    // Wide is 484 across, 60 more than normal. 524+60 fits, but 1915+60 passes 1920, so that strip
    // keeps its right edge and starts at 1431. A 40-high strip comes back 46 high with its bottom
    // still at 1040.
    for (const Case& c : cases) {
        const StripRect got = c.wide ? StripGeometry::Wide(c.from, kWorkArea)
                                     : StripGeometry::Normal(c.from, kWorkArea);
        EXPECT_EQ(got, c.want) << c.name;
    }
}

}  // namespace
