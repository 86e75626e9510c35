#pragma once

// Helpers shared by the palette's colour arithmetic: every operation runs in
// x87 extended precision, and some intermediate values are kept as doubles.
namespace ColorArithmetic {

using Extended = long double;

// Rounds an extended result to double where the colour model keeps a double.
// The store through a volatile forces that rounding also in 32-bit builds,
// where doubles live in x87 registers and a bare cast may keep the excess
// precision.
inline Extended HeldAsDouble(Extended x) {
    volatile double held = static_cast<double>(x);
    return held;
}

} // namespace ColorArithmetic
