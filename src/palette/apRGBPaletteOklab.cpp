#include "palette/apRGBPalette.h"

#include <algorithm>
#include <cmath>

#include "palette/apColorMath.h"

// Computed with the palette's own curve, root and angle functions, never the
// C runtime's, so that every build finds the same colours (apColorMath.h).
namespace {

// How far outside 0..1 a linear channel may lie and still count as inside
// sRGB: the matrices are given to ten digits, so white and black come back a
// few parts in a billion off.
constexpr double kGamutSlack = 1e-6;

// The sRGB transfer curve, from an 8-bit value to linear light.
const double* LinearOfByte() {
    static const auto table = [] {
        std::array<double, 256> t{};
        for (int i = 0; i < 256; ++i)
            t[i] = ColorMath::SrgbToLinear(i / 255.0);
        return t;
    }();
    return table.data();
}

// Linear light (0..1) back to the 8-bit value nearest its sRGB encoding.
int ByteOfLinear(double linear) {
    const double c = ColorMath::LinearToSrgb(std::clamp(linear, 0.0, 1.0));
    return std::clamp(static_cast<int>(std::lround(c * 255.0)), 0, 255);
}

struct Linear {
    double r, g, b;
};

Linear LinearOfOklab(double L, double a, double bb) {
    const double l_ = L + 0.3963377774 * a + 0.2158037573 * bb;
    const double m_ = L - 0.1055613458 * a - 0.0638541728 * bb;
    const double s_ = L - 0.0894841775 * a - 1.2914855480 * bb;
    const double l = l_ * l_ * l_, m = m_ * m_ * m_, s = s_ * s_ * s_;
    return {4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s,
            -1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s,
            -0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s};
}

bool InGamut(const Linear& c) {
    auto inside = [](double v) { return v >= -kGamutSlack && v <= 1.0 + kGamutSlack; };
    return inside(c.r) && inside(c.g) && inside(c.b);
}

} // namespace

// The published OKLab matrices over linear sRGB; white gives L 1, a 0, b 0.
void TRGBPalette::RGBToOklab(int r, int g, int b, double& L, double& a, double& bb) {
    const double* linear = LinearOfByte();
    const double lr = linear[r & 0xFF], lg = linear[g & 0xFF], lb = linear[b & 0xFF];
    const double l = ColorMath::CubeRoot(0.4122214708 * lr + 0.5363325363 * lg + 0.0514459929 * lb);
    const double m = ColorMath::CubeRoot(0.2119034982 * lr + 0.6806995451 * lg + 0.1073969566 * lb);
    const double s = ColorMath::CubeRoot(0.0883024619 * lr + 0.2817188376 * lg + 0.6299787005 * lb);
    L = 0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s;
    a = 1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s;
    bb = 0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s;
}

// A colour outside sRGB is brought in by lowering its chroma at the same
// lightness and hue (a search on the chroma's scale), never by clipping the
// channels one by one, which would shift its hue. A lightness outside 0..1
// has no colour of that lightness at all and is taken as black or white.
void TRGBPalette::OklabToRGB(double L, double a, double bb, int& r, int& g, int& b) {
    Linear c = LinearOfOklab(L, a, bb);
    if (!InGamut(c)) {
        L = std::clamp(L, 0.0, 1.0);
        double inside = 0.0, outside = 1.0;
        for (int step = 0; step < 40; ++step) {
            const double t = (inside + outside) / 2;
            (InGamut(LinearOfOklab(L, a * t, bb * t)) ? inside : outside) = t;
        }
        c = LinearOfOklab(L, a * inside, bb * inside);
    }
    r = ByteOfLinear(c.r);
    g = ByteOfLinear(c.g);
    b = ByteOfLinear(c.b);
}

// Hue in degrees, 0 up to below 360; a grey (chroma 0) has hue 0.
void TRGBPalette::RGBToOklch(int r, int g, int b, double& L, double& chroma, double& hue) {
    double a, bb;
    RGBToOklab(r, g, b, L, a, bb);
    chroma = std::sqrt(a * a + bb * bb);
    hue = ColorMath::AngleDegrees(bb, a);
}

void TRGBPalette::OklchToRGB(double L, double chroma, double hue, int& r, int& g, int& b) {
    double cosine, sine;
    ColorMath::CosSinDegrees(hue, cosine, sine);
    OklabToRGB(L, chroma * cosine, chroma * sine, r, g, b);
}
