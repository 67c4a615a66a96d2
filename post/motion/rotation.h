// The turn of a point about a coordinate axis by an angle given by its cosine and sine (the
// rotation of rotpt) and the angle of a vector in a plane (that of arctan), inline for the
// kinematics, which turn the point and take the angles of the tool axis at every move.
#pragma once

#include <cmath>
#include <cstdint>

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

// The angle of (y, x), 0 up to 2 pi, from the arc tangent t of y / x: a vector along an axis
// (a coordinate within the tolerance of 0) takes the angle of the axis.
inline double placed(double y, double x, double t) {
  if (std::fabs(y) <= kZeroTolerance) return x < 0.0 ? kPi : 0.0;
  if (std::fabs(x) <= kZeroTolerance) return y < 0.0 ? 4.71238898038469 : 1.5707963267948966;
  if (x > 0.0 && y < 0.0) return t + 6.283185307179586;
  if (x < 0.0) return t + kPi;
  return t;
}
// Neither coordinate within the tolerance of 0 (a coordinate that is not a number is not).
inline bool off_axes(double y, double x) {
  return !(std::fabs(y) <= kZeroTolerance) && !(std::fabs(x) <= kZeroTolerance);
}

// The angle of (y, x) in radians, 0 up to 2 pi, as arctan gives it.
[[gnu::always_inline]] inline double of(double y, double x) { return placed(y, x, off_axes(y, x) ? std::atan(y / x) : 0.0); }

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
  const double q = y / x;
  const double t = std::atan(q);
  angle = placed(y, x, t);
  opposite = placed(-y, -x, std::isnan(q) ? std::atan(-y / -x) : t);
}

}  // namespace plane_angle
