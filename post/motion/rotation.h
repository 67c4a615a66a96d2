// The turn of a point about a coordinate axis by an angle given by its cosine and sine (the
// rotation of rotpt) and the angle of a vector in a plane (that of arctan), inline for the
// kinematics, which turn the point and take the angles of the tool axis at every move.
#pragma once

#include <cmath>
#include <cstdint>
#ifdef VNRX_CHECK_TRACKING
#include <cstdio>
#include <cstdlib>
#include <cstring>
#endif

// q the point p turned by the angle of cosine c and sine s about axis k (1 X, 2 Y, 3 Z; any
// other k: unchanged, right-hand rule); q may be p.
inline void turn_point(const double* p, double* q, double c, double s, int32_t k) {
  const double x = p[0], y = p[1], z = p[2];
  switch (k) {
    case 1: q[0] = x; q[1] = y * c - z * s; q[2] = z * c + y * s; break;
    case 2: q[0] = x * c + z * s; q[1] = y; q[2] = z * c - x * s; break;
    case 3: q[0] = x * c - y * s; q[1] = x * s + y * c; q[2] = z; break;
    default: q[0] = x; q[1] = y; q[2] = z; break;
  }
}

namespace plane_angle {

constexpr double kZeroTolerance = 1.0e-10;
constexpr double kPi = 3.141592653589793;

// The angle of a vector off both axes (off_axes), as placed below gives it: no coordinate is
// within the tolerance of 0, so that the quadrant alone decides.
[[gnu::always_inline]] inline double placed_off_axes(double y, double x, double t) {
  if (x > 0.0 && y < 0.0) return t + 6.283185307179586;
  if (x < 0.0) return t + kPi;
  return t;
}
// The angle of (y, x), 0 up to 2 pi, from the arc tangent t of y / x: a vector along an axis
// (a coordinate within the tolerance of 0) takes the angle of the axis.
inline double placed(double y, double x, double t) {
  if (std::fabs(y) <= kZeroTolerance) return x < 0.0 ? kPi : 0.0;
  if (std::fabs(x) <= kZeroTolerance) return y < 0.0 ? 4.71238898038469 : 1.5707963267948966;
  return placed_off_axes(y, x, t);
}
// Neither coordinate within the tolerance of 0 (a coordinate that is not a number is not).
inline bool off_axes(double y, double x) {
  return !(std::fabs(y) <= kZeroTolerance) && !(std::fabs(x) <= kZeroTolerance);
}

// The angle of (y, x) in radians, 0 up to 2 pi, as arctan gives it.
[[gnu::always_inline]] inline double of(double y, double x) {
  return off_axes(y, x) ? placed_off_axes(y, x, std::atan(y / x)) : placed(y, x, 0.0);
}

// The angles of (y, x) and of (-y, -x), each as arctan gives it, with one arc tangent: the
// signs of the quotient -y / -x cancel (a quotient that is not a number excepted, whose sign
// may follow the operands).
[[gnu::always_inline]] inline void of_opposites(double y, double x, double& angle,
                                                double& opposite) {
  if (!off_axes(y, x)) {
    angle = placed(y, x, 0.0);
    opposite = placed(-y, -x, 0.0);
    return;
  }
  // (-y, -x) is off both axes too: its coordinates have the magnitudes of (y, x).
  const double q = y / x;
  const double t = std::atan(q);
  angle = placed_off_axes(y, x, t);
  opposite = placed_off_axes(-y, -x, std::isnan(q) ? std::atan(-y / -x) : t);
}

// of, out of line: the quotient is divided afresh, not taken as one already known negated
// (whose not-a-number may have the other sign).
[[gnu::noinline]] inline double of_apart(double y, double x) { return of(y, x); }

// The angles of (y, x) and of its mirror image, (-y, x) where flip_y is set, else (y, -x),
// each as arctan gives it, with one arc tangent: the quotient of the mirror image is the
// quotient negated, and the library's arc tangent is odd (it works on the magnitude and
// puts the sign back; the check build compares it), so its arc tangent is the first one
// negated. A quotient that is not a number is divided afresh.
[[gnu::always_inline]] inline void of_mirrors(double y, double x, bool flip_y, double& angle,
                                              double& mirrored) {
  const double my = flip_y ? -y : y, mx = flip_y ? x : -x;
  if (!off_axes(y, x)) {
    angle = placed(y, x, 0.0);
    mirrored = placed(my, mx, 0.0);
    return;
  }
  // The mirror image is off both axes too: its coordinates have the magnitudes of (y, x).
  const double q = y / x;
  const double t = std::atan(q);
  angle = placed_off_axes(y, x, t);
  if (std::isnan(q)) [[unlikely]] {
    mirrored = of_apart(my, mx);
    return;
  }
  const double tm = -t;
#ifdef VNRX_CHECK_TRACKING
  const double full = std::atan(my / mx);
  if (std::memcmp(&full, &tm, sizeof tm) != 0) {
    std::fprintf(stderr, "plane_angle::of_mirrors: atan(%.17g) is %.17g, not the negated %.17g\n", my / mx, full,
                 tm);
    std::abort();
  }
#endif
  mirrored = placed_off_axes(my, mx, tm);
}

}  // namespace plane_angle
