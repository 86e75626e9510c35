#include "palette/apRGBPalette.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Reference {
    int r, g, b;
    double L, a, bb;
};

double HueOf(double a, double bb) {
    const double h = std::atan2(bb, a) * 180.0 / 3.14159265358979323846;
    return h < 0 ? h + 360.0 : h;
}

} // namespace

// The sRGB primaries and white against the published OKLab values.
TEST(Oklab, PrimariesAndWhiteMatchPublishedValues) {
    const Reference references[] = {
        {255, 255, 255, 1.0, 0.0, 0.0},
        {0, 0, 0, 0.0, 0.0, 0.0},
        {255, 0, 0, 0.627955, 0.224863, 0.125846},
        {0, 255, 0, 0.866440, -0.233888, 0.179498},
        {0, 0, 255, 0.452014, -0.032457, -0.311528},
    };
    for (const Reference& ref : references) {
        double L, a, bb;
        TRGBPalette::RGBToOklab(ref.r, ref.g, ref.b, L, a, bb);
        const double tolerance = ref.L == 1.0 || ref.L == 0.0 ? 1e-6 : 5e-6;
        EXPECT_NEAR(L, ref.L, tolerance) << ref.r << "," << ref.g << "," << ref.b;
        EXPECT_NEAR(a, ref.a, tolerance) << ref.r << "," << ref.g << "," << ref.b;
        EXPECT_NEAR(bb, ref.bb, tolerance) << ref.r << "," << ref.g << "," << ref.b;
    }
    double L, chroma, hue;
    TRGBPalette::RGBToOklch(0, 0, 255, L, chroma, hue);
    EXPECT_NEAR(chroma, 0.313214, 1e-5);
    EXPECT_NEAR(hue, 264.052, 1e-3);
}

// Every 8-bit colour goes to OKLab and comes back as itself, through both the
// Lab and the LCh form.
TEST(Oklab, EveryColourComesBackExactly) {
    int wrong = 0;
    for (int r = 0; r < 256; ++r)
        for (int g = 0; g < 256; ++g)
            for (int b = 0; b < 256; ++b) {
                double L, a, bb;
                TRGBPalette::RGBToOklab(r, g, b, L, a, bb);
                int r2, g2, b2;
                TRGBPalette::OklabToRGB(L, a, bb, r2, g2, b2);
                if ((r2 != r || g2 != g || b2 != b) && ++wrong <= 5)
                    ADD_FAILURE() << r << "," << g << "," << b << " came back as " << r2 << "," << g2 << ","
                                  << b2;
            }
    EXPECT_EQ(wrong, 0);
    for (int c = 0; c < 256; c += 15) {
        double L, chroma, hue;
        TRGBPalette::RGBToOklch(c, 255 - c, c / 2, L, chroma, hue);
        int r, g, b;
        TRGBPalette::OklchToRGB(L, chroma, hue, r, g, b);
        EXPECT_EQ(r, c);
        EXPECT_EQ(g, 255 - c);
        EXPECT_EQ(b, c / 2);
    }
}

// A colour beyond sRGB keeps its lightness and hue and loses chroma until it
// fits, ending on the edge of sRGB; clipping each channel would change its hue.
TEST(Oklab, ColourOutsideSrgbLowersItsChroma) {
    const double L = 0.7, a = -0.05, bb = -0.3; // a blue far beyond sRGB at this lightness
    int r, g, b;
    TRGBPalette::OklabToRGB(L, a, bb, r, g, b);
    double L2, a2, b2;
    TRGBPalette::RGBToOklab(r, g, b, L2, a2, b2);
    EXPECT_NEAR(L2, L, 0.005);
    EXPECT_NEAR(HueOf(a2, b2), HueOf(a, bb), 1.5);
    EXPECT_LT(std::hypot(a2, b2), std::hypot(a, bb));
    EXPECT_TRUE(r == 0 || r == 255 || g == 0 || g == 255 || b == 0 || b == 255);

    // Beyond white and below black there is only white and black.
    TRGBPalette::OklabToRGB(1.2, 0.1, 0.0, r, g, b);
    EXPECT_EQ((r << 16) | (g << 8) | b, 0xFFFFFF);
    TRGBPalette::OklabToRGB(-0.1, 0.0, 0.1, r, g, b);
    EXPECT_EQ((r << 16) | (g << 8) | b, 0x000000);
}

TEST(Oklab, ToeLightnessKeepsTheEndsAndLiftsTheDarks) {
    EXPECT_NEAR(TRGBPalette::ToeLightness(0.0), 0.0, 1e-12);
    EXPECT_NEAR(TRGBPalette::ToeLightness(1.0), 1.0, 1e-9);
    EXPECT_LT(TRGBPalette::ToeLightness(0.2), 0.2);
    EXPECT_LT(TRGBPalette::ToeLightness(0.3), TRGBPalette::ToeLightness(0.31));
}

// A ramp from red to green keeps its ends, grows lighter step by step, and
// keeps its middle as light as its ends where the RGB ramp darkens to olive.
TEST(Oklab, RampGoesEvenlyFromEndToEnd) {
    TRGBPalette oklab;
    oklab.SetRGB(10, 0xFF, 0x00, 0x00);
    oklab.SetRGB(25, 0x00, 0xFF, 0x00);
    TRGBPalette rgb = oklab;
    oklab.RampOklab(10, 16);
    rgb.RampRGB(10, 16);
    EXPECT_EQ(oklab.GetWebColor(10), 0xFF0000u);
    EXPECT_EQ(oklab.GetWebColor(25), 0x00FF00u);
    double previous = -1;
    for (int i = 10; i <= 25; ++i) {
        int r, g, b;
        oklab.GetRGB(i, r, g, b);
        double L, chroma, hue;
        TRGBPalette::RGBToOklch(r, g, b, L, chroma, hue);
        EXPECT_GT(L, previous) << i;
        previous = L;
    }
    int r, g, b;
    double lightOklab, lightRgb, chroma, hue;
    oklab.GetRGB(17, r, g, b);
    TRGBPalette::RGBToOklch(r, g, b, lightOklab, chroma, hue);
    rgb.GetRGB(17, r, g, b);
    TRGBPalette::RGBToOklch(r, g, b, lightRgb, chroma, hue);
    EXPECT_GT(lightOklab, 0.628); // red's lightness, the darker end
    EXPECT_LT(lightRgb, 0.628);

    // The channel depth applies to the ramp as to the others.
    TRGBPalette shallow;
    shallow.RedBits = shallow.GreenBits = shallow.BlueBits = 3;
    shallow.StretchRgbChannels = true;
    shallow.SetRGB(0, 0, 0, 0);
    shallow.SetRGB(7, 255, 255, 255);
    shallow.RampOklab(0, 8);
    for (int i = 1; i < 7; ++i) {
        shallow.GetRGB(i, r, g, b);
        EXPECT_EQ(r, TRGBPalette::StretchChannel(r, 3)) << i;
    }
}
