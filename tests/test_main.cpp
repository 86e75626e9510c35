#include <gtest/gtest.h>

#include "palette/apRGBPalette.h"

int main(int argc, char** argv) {
    // The colour tables hold only with 64-bit x87 precision, as in the programs.
    ForceExtendedPrecision();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
