/*
 * Vector arithmetic with explicit treatment of very short vectors, which have no usable direction.
 * The tests and the angle work from dot and cross products, and results are written only after the
 * inputs have been read, so an output may be the input array.
 */
#include "cams/vec3.h"

#include <cmath>

namespace {
constexpr double kUnitTol = 1e-10;
constexpr double kZeroSq = 1e-20;
double length_sq(const double v[3]) { return v[0] * v[0] + v[1] * v[1] + v[2] * v[2]; }
}  // namespace

void VEC3_cross(const double a[3], const double b[3], double out[3]) {
  double x = a[1] * b[2] - a[2] * b[1];
  double y = a[2] * b[0] - a[0] * b[2];
  double z = a[0] * b[1] - a[1] * b[0];
  out[0] = x;
  out[1] = y;
  out[2] = z;
}

double VEC3_dot(const double a[3], const double b[3]) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The limit is inclusive and compared in squares. (3,0,4) gives length 5 and (0.6,0,0.8); a
// shorter vector than tol gives zeros and 0.
int VEC3_unitize(const double v[3], double tol, double* length, double unit[3]) {
  double s = length_sq(v);
  if (tol * tol <= s) {
    double len = std::sqrt(s);
    double f = 1.0 / len;
    *length = len;
    unit[0] = v[0] * f;
    unit[1] = v[1] * f;
    unit[2] = v[2] * f;
    return 1;
  }
  *length = 0.0;
  unit[0] = unit[1] = unit[2] = 0.0;
  return 0;
}

// Compares the sine of the angle with tol, so opposite vectors count as parallel. A vector shorter
// than tol counts as parallel to everything, and as perpendicular too in the next test.
int VEC3_is_parallel(const double a[3], const double b[3], double tol) {
  double la = length_sq(a), lb = length_sq(b);
  if (la < tol * tol || lb < tol * tol) return 1;
  double c[3];
  VEC3_cross(a, b, c);
  return std::sqrt(length_sq(c)) / (std::sqrt(la) * std::sqrt(lb)) < tol ? 1 : 0;
}

int VEC3_is_perpendicular(const double a[3], const double b[3], double tol) {
  double la = length_sq(a), lb = length_sq(b);
  if (la < tol * tol || lb < tol * tol) return 1;
  return std::fabs(VEC3_dot(a, b)) / (std::sqrt(la) * std::sqrt(lb)) < tol ? 1 : 0;
}

// Drops a smallest component and swaps the other two, negating one: (1,2,3) gives (0,3,-2). The
// result is not of unit length.
int VEC3_perpendicular(const double v[3], double out[3]) {
  if (length_sq(v) < kZeroSq) {
    out[0] = out[1] = out[2] = 0.0;
    return 0;
  }
  double x = v[0], y = v[1], z = v[2];
  double ax = std::fabs(x), ay = std::fabs(y), az = std::fabs(z);
  double r[3];
  if (ax < ay && ax < az) {
    if (az <= ay) { r[0] = 0; r[1] = -z; r[2] = y; }
    else { r[0] = 0; r[1] = z; r[2] = -y; }
  } else if (ay <= ax && ay < az) {
    if (az <= ax) { r[0] = -z; r[1] = 0; r[2] = x; }
    else { r[0] = z; r[1] = 0; r[2] = -x; }
  } else {
    if (ay >= ax) { r[0] = y; r[1] = -x; r[2] = 0; }
    else { r[0] = -y; r[1] = x; r[2] = 0; }
  }
  out[0] = r[0];
  out[1] = r[1];
  out[2] = r[2];
  return 1;
}

double VEC3_angle(const double a[3], const double b[3], const double ref[3]) {
  double ua[3], ub[3], la, lb;
  if (!VEC3_unitize(a, kUnitTol, &la, ua) || !VEC3_unitize(b, kUnitTol, &lb, ub)) return 0.0;
  double d = VEC3_dot(ua, ub);
  double c[3];
  VEC3_cross(ua, ub, c);
  double s = std::sqrt(length_sq(c));
  if (VEC3_dot(c, ref) < 0) s = -s;
  double angle = std::atan2(s, d);
  // Without this a tiny negative angle would come out as nearly a full turn. For (1,0,0) and
  // (0,1,0) the result is pi/2 about (0,0,1) and 3 pi/2 about (0,0,-1).
  if (std::fabs(angle) < 1e-10) return 0.0;
  if (angle < 0) angle += 6.283185307179586;
  return angle;
}
