#include "palette/apRGBPalette.h"

#include <gtest/gtest.h>

TEST(RGBPalette, NewPaletteIsGreyRamp) {
    TRGBPalette p;
    EXPECT_EQ(p.Entries()[128 * 4], 128);
    EXPECT_EQ(p.Entries()[255 * 4 + 3], 1);
}
