#pragma once

#include <cstdint>
#include <cstring>

// The cube root, the sRGB transfer curve and the angle functions that the
// perceptual colour code computes with, made of additions, multiplications,
// divisions and square roots of doubles only. Each of those is rounded to the
// nearest double by every SSE2 processor alike, so the same input gives the
// same bits in the native tests, the 64-bit and the 32-bit programs (the
// build compiles standard C++, where GCC fuses no multiply-add, so each
// operation rounds on its own). The C runtimes' pow, cbrt, atan2, sin and cos
// are free to differ in the last bit, and the Windows one does differ from
// the native one. Each result lies within a few units in the last place of
// the exact value.
//
// They are inline so that no double crosses a call: the 32-bit calling
// convention returns a double through the x87 unit, which this code keeps out
// of everything but the extended-precision colour models.
namespace ColorMath {

constexpr double kPi = 3.14159265358979323846;

namespace Detail {

// x raised to the whole power n >= 1, by squaring.
inline double WholePower(double x, int n) {
    double result = 1.0;
    for (double square = x; n > 0; n >>= 1, square *= square)
        if (n & 1)
            result *= square;
    return result;
}

// The positive nth root (n >= 2) of a positive normal a below 2^1000: a first
// guess from the bit pattern (whose exponent field is about the logarithm)
// divided by n around that of 1, within 7 %; four steps of Halley's
// iteration, whose error about cubes at each step; and a Newton step that
// brings it within a unit or so of the last place.
inline double Root(double a, int n) {
    static_assert(sizeof(double) == 8, "IEEE double expected");
    constexpr uint64_t kOne = uint64_t(1023) << 52;
    uint64_t bits;
    std::memcpy(&bits, &a, sizeof bits);
    bits = bits >= kOne ? kOne + (bits - kOne) / unsigned(n) : kOne - (kOne - bits) / unsigned(n);
    double y;
    std::memcpy(&y, &bits, sizeof y);
    for (int step = 0; step < 4; ++step) {
        const double yn = WholePower(y, n);
        y *= ((n - 1) * yn + (n + 1) * a) / ((n + 1) * yn + (n - 1) * a);
    }
    const double below = WholePower(y, n - 1);
    return y - (below * y - a) / (n * below);
}

} // namespace Detail

// The real cube root; negative numbers have negative roots.
inline double CubeRoot(double x) {
    if (x == 0.0 || x != x || x - x != 0.0) // zero, NaN, infinity
        return x;
    const double a = x < 0 ? -x : x;
    // Out of the root's range (subnormals, near the largest doubles) by 2^540.
    constexpr double kScale = 0x1p+540, kRootScale = 0x1p+180;
    const double root = a < 0x1p-1000   ? Detail::Root(a * kScale, 3) / kRootScale
                        : a > 0x1p+1000 ? Detail::Root(a / kScale, 3) * kRootScale
                                        : Detail::Root(a, 3);
    return x < 0 ? -root : root;
}

// The sRGB transfer curve from an encoded value (0..1) to linear light and
// back: a straight segment near black, else the power 2.4 with its offset.
inline double SrgbToLinear(double c) {
    if (c <= 0.04045)
        return c / 12.92;
    const double x = (c + 0.055) / 1.055; // x^2.4 = (x^12)^(1/5)
    return Detail::Root(Detail::WholePower(x, 12), 5);
}

inline double LinearToSrgb(double l) {
    if (l <= 0.0031308)
        return 12.92 * l;
    return 1.055 * Detail::Root(Detail::WholePower(l, 5), 12) - 0.055; // l^(1/2.4) = (l^5)^(1/12)
}

// The angle of the point (x, y) from the positive x axis, counter-clockwise,
// in degrees from 0 up to below 360; 0 for the origin.
inline double AngleDegrees(double y, double x) {
    if (x == 0.0 && y == 0.0)
        return 0.0;
    const double ax = x < 0 ? -x : x, ay = y < 0 ? -y : y;
    const bool steep = ay > ax;
    double t = steep ? ax / ay : ay / ax; // 0..1
    // atan t = pi/6 + atan((t sqrt3 - 1) / (sqrt3 + t)) brings t below
    // tan(pi/12) = 0.268, where fifteen terms of the series reach the last bit.
    constexpr double kSqrt3 = 1.73205080756887729353;
    double base = 0.0;
    if (t > 0.26794919243112270) {
        t = (t * kSqrt3 - 1.0) / (kSqrt3 + t);
        base = kPi / 6;
    }
    const double t2 = t * t;
    double series = 0.0;
    for (int k = 29; k >= 3; k -= 2)
        series = (1.0 / k - series) * t2;
    double angle = base + t * (1.0 - series);
    if (steep)
        angle = kPi / 2 - angle;
    if (x < 0)
        angle = kPi - angle;
    double degrees = angle * (180.0 / kPi);
    if (y < 0 && degrees > 0)
        degrees = 360.0 - degrees;
    return degrees >= 360.0 ? degrees - 360.0 : degrees;
}

// The cosine and sine of an angle in degrees. Angles beyond a billion
// degrees, which no colour holds, count as 0.
inline void CosSinDegrees(double degrees, double& cosine, double& sine) {
    if (!(degrees > -1e9 && degrees < 1e9))
        degrees = 0.0;
    // The nearest multiple of 90 degrees, and the rest (-45..45) in radians.
    int quarter = static_cast<int>(degrees / 90.0 + (degrees < 0 ? -0.5 : 0.5));
    const double x = (degrees - 90.0 * quarter) * (kPi / 180.0);
    const double x2 = x * x;
    double s = 0.0, c = 0.0; // the Taylor series to x^17 and x^18: below the last bit for |x| <= pi/4
    for (int k = 17; k >= 3; k -= 2)
        s = (1.0 - s) * x2 / ((k - 1) * k);
    for (int k = 18; k >= 2; k -= 2)
        c = (1.0 - c) * x2 / ((k - 1) * k);
    s = x * (1.0 - s);
    c = 1.0 - c;
    switch (quarter & 3) {
    case 0:
        cosine = c, sine = s;
        break;
    case 1:
        cosine = -s, sine = c;
        break;
    case 2:
        cosine = -c, sine = -s;
        break;
    default:
        cosine = s, sine = -c;
        break;
    }
}

} // namespace ColorMath
