// rnd_units for the roundings of the motion processor, which round every coordinate and
// every angle of every point: the sign of the value decided once.
#pragma once

#include <cmath>
#include <cstdint>

// u > 0 (or not a number) rounded half up to a whole number, as round_half_away rounds it.
inline double rnd_positive_units(double u) {
  if (!(u < 4503599627370496.0)) return std::round(u);  // 2^52, and not a number
  const double whole = static_cast<double>(static_cast<int64_t>(u));
  return u - whole >= 0.5 ? whole + 1.0 : whole;
}

// rnd_units(v), bit for bit: a value at or above 0 is v + 10^-6 rounded half up; a negative
// one is the negated rounding of -v + 10^-6, since v - 10^-6 is -(-v + 10^-6) exactly, its
// whole part and fraction are those of -v + 10^-6 negated, and the zero it may round to keeps
// the sign of v as round_half_away's copysign gives it.
inline double rnd_units_by_sign(double v) {
  if (v >= 0.0) return rnd_positive_units(v + 0.000001);
  return -rnd_positive_units(-v + 0.000001);
}
