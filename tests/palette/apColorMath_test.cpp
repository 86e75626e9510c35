#include "palette/apColorMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "palette/apRGBPalette.h"

namespace {

// How many doubles lie between a and b (0 when equal).
int64_t UlpsApart(double a, double b) {
    int64_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    if (x < 0)
        x = std::numeric_limits<int64_t>::min() - x;
    if (y < 0)
        y = std::numeric_limits<int64_t>::min() - y;
    return x > y ? x - y : y - x;
}

// FNV-1a over the bits of doubles and the values of ints.
struct TFingerprint {
    uint64_t hash = 14695981039346656037ull;
    void Add(uint64_t bits) {
        for (int i = 0; i < 8; ++i, bits >>= 8)
            hash = (hash ^ (bits & 0xFF)) * 1099511628211ull;
    }
    void Add(double value) {
        uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        Add(bits);
    }
    void Add(int value) { Add(static_cast<uint64_t>(static_cast<uint32_t>(value))); }
};

} // namespace

// The cube root lies within three units in the last place of the runtime's
// (mostly within one), from subnormals to the largest doubles and on both
// signs, is exact on small cubes and passes the ends through.
TEST(ColorMath, CubeRootIsWithinThreeUnitsInTheLastPlace) {
    int64_t worst = 0;
    for (double x = 1e-320; x < std::numeric_limits<double>::max() / 1.01; x *= 1.0097) {
        for (const double v : {x, -x}) {
            const int64_t apart = UlpsApart(ColorMath::CubeRoot(v), std::cbrt(v));
            worst = std::max(worst, apart);
            ASSERT_LE(apart, 3) << v;
        }
    }
    for (int i = 0; i <= 100000; ++i) { // the LMS values of colours lie in 0..1
        const double v = i / 100000.0;
        ASSERT_LE(UlpsApart(ColorMath::CubeRoot(v), std::cbrt(v)), 3) << v;
    }
    EXPECT_EQ(ColorMath::CubeRoot(0.0), 0.0);
    EXPECT_EQ(ColorMath::CubeRoot(1.0), 1.0);
    EXPECT_EQ(ColorMath::CubeRoot(-8.0), -2.0);
    EXPECT_EQ(ColorMath::CubeRoot(27.0), 3.0);
    EXPECT_EQ(ColorMath::CubeRoot(0.125), 0.5);
    EXPECT_EQ(ColorMath::CubeRoot(std::numeric_limits<double>::max()),
              std::cbrt(std::numeric_limits<double>::max()));
    EXPECT_TRUE(std::isinf(ColorMath::CubeRoot(std::numeric_limits<double>::infinity())));
    EXPECT_TRUE(std::isnan(ColorMath::CubeRoot(std::numeric_limits<double>::quiet_NaN())));
    RecordProperty("cube_root_worst_ulps", static_cast<int>(worst));
}

// The sRGB curve both ways against the power function, over the whole range
// of each side, and its two segments meeting.
TEST(ColorMath, SrgbCurveMatchesThePowerFunction) {
    for (int i = 0; i <= 100000; ++i) {
        const double c = i / 100000.0;
        const double linear = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        ASSERT_LE(UlpsApart(ColorMath::SrgbToLinear(c), linear), 4) << c;
        const double encoded = c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
        ASSERT_LE(UlpsApart(ColorMath::LinearToSrgb(c), encoded), 4) << c;
    }
    EXPECT_EQ(ColorMath::SrgbToLinear(0.0), 0.0);
    EXPECT_EQ(ColorMath::LinearToSrgb(0.0), 0.0);
    EXPECT_NEAR(ColorMath::SrgbToLinear(1.0), 1.0, 1e-15);
    EXPECT_NEAR(ColorMath::LinearToSrgb(1.0), 1.0, 1e-15);
    for (int byte = 0; byte < 256; ++byte)
        EXPECT_NEAR(ColorMath::LinearToSrgb(ColorMath::SrgbToLinear(byte / 255.0)) * 255.0, byte, 1e-9);
}

// Angles in every octant, on the axes and near them, against atan2, cos and
// sin in degrees; the angle always lies in 0 up to below 360.
TEST(ColorMath, AnglesMatchTheTrigonometricFunctions) {
    constexpr double kDegrees = 180.0 / 3.14159265358979323846;
    for (int i = 0; i < 7200; ++i) {
        const double degrees = i * 0.05 - 0.0123;
        const double radius = 0.3 + (i % 7) * 0.1;
        double cosine, sine;
        ColorMath::CosSinDegrees(degrees, cosine, sine);
        ASSERT_NEAR(cosine, std::cos(degrees / kDegrees), 2e-15) << degrees;
        ASSERT_NEAR(sine, std::sin(degrees / kDegrees), 2e-15) << degrees;
        ColorMath::CosSinDegrees(degrees - 720.0, cosine, sine);
        ASSERT_NEAR(cosine, std::cos(degrees / kDegrees), 2e-15) << degrees;
        const double y = radius * std::sin(degrees / kDegrees), x = radius * std::cos(degrees / kDegrees);
        double expected = std::atan2(y, x) * kDegrees;
        if (expected < 0)
            expected += 360.0;
        const double angle = ColorMath::AngleDegrees(y, x);
        ASSERT_GE(angle, 0.0) << degrees;
        ASSERT_LT(angle, 360.0) << degrees;
        ASSERT_NEAR(angle, expected >= 360.0 ? 0.0 : expected, 1e-12) << degrees;
    }
    const struct {
        double y, x, degrees;
    } axes[] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 90}, {0, -1, 180}, {-1, 0, 270}, {-0.0, -1, 180}, {1, 1, 45}};
    for (const auto& axis : axes)
        EXPECT_NEAR(ColorMath::AngleDegrees(axis.y, axis.x), axis.degrees, 1e-13) << axis.y << "," << axis.x;
    EXPECT_EQ(ColorMath::AngleDegrees(-1e-300, 1.0), 0.0); // 360 less a hair rounds to 360, which is 0
    EXPECT_GT(ColorMath::AngleDegrees(-1e-9, 1.0), 359.0);
    double cosine, sine;
    ColorMath::CosSinDegrees(90.0, cosine, sine);
    EXPECT_EQ(sine, 1.0);
    EXPECT_EQ(cosine, 0.0);
}

// The perceptual colour functions give the same bits in every build: this
// fingerprint of OKLab and OkLCH both ways over a grid of colours was taken
// natively, and the Windows test programs (64- and 32-bit) check it too. A
// change of the formulas changes it on purpose; a build whose arithmetic
// differs (x87 rounding, a fused multiply-add, another runtime's functions)
// changes it by mistake.
TEST(ColorMath, OklabGivesTheSameBitsInEveryBuild) {
    TFingerprint fingerprint;
    for (int r = 0; r < 256; r += 5)
        for (int g = 0; g < 256; g += 3)
            for (int b = 0; b < 256; b += 7) {
                double L, a, bb, chroma, hue;
                TRGBPalette::RGBToOklab(r, g, b, L, a, bb);
                TRGBPalette::RGBToOklch(r, g, b, L, chroma, hue);
                fingerprint.Add(L);
                fingerprint.Add(a);
                fingerprint.Add(bb);
                fingerprint.Add(chroma);
                fingerprint.Add(hue);
                fingerprint.Add(TRGBPalette::ToeLightness(L));
                int r2, g2, b2;
                // Beyond sRGB too, where the gamut search runs.
                TRGBPalette::OklchToRGB(L, chroma * 1.7, hue + 11.0, r2, g2, b2);
                fingerprint.Add(r2 | g2 << 8 | b2 << 16);
            }
    EXPECT_EQ(fingerprint.hash, 0xfa7082c51d30660aull);
}
