/*
 * Double-precision vector and 3 x 3 matrix arithmetic on arrays the caller owns, with no state
 * kept between calls. Results are worked out in locals and stored last, which is what lets an
 * output overlay an input. h923 fills a matrix that h100 applies to a point and h110 transposes;
 * for a rotation about a unit axis the transpose is also the inverse.
 */
#include "syss/vn02/vectors.h"

#include <cmath>

int32_t vadd3(const double* a, const double* b, double* c) {
  const double x = a[0] + b[0], y = a[1] + b[1], z = a[2] + b[2];
  c[0] = x, c[1] = y, c[2] = z;
  return 0;
}

int32_t vsub3(const double* a, const double* b, double* c) {
  const double x = a[0] - b[0], y = a[1] - b[1], z = a[2] - b[2];
  c[0] = x, c[1] = y, c[2] = z;
  return 0;
}

int32_t vsml3(const double& s, const double* a, double* c) {
  const double k = s;
  const double x = k * a[0], y = k * a[1], z = k * a[2];
  c[0] = x, c[1] = y, c[2] = z;
  return 0;
}

int32_t vdot3(const double* a, const double* b, double& d) {
  d = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
  return 0;
}

int32_t vmag3(const double* a, double& d) {
  d = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
  return 0;
}

// The order of the operands sets the sign: (1,0,0) with (0,1,0) gives (0,0,1), and swapped gives
// (0,0,-1). Parallel vectors give zero.
int32_t vcrs3(const double* a, const double* b, double* c) {
  const double x = a[1] * b[2] - a[2] * b[1];
  const double y = a[2] * b[0] - a[0] * b[2];
  const double z = a[0] * b[1] - a[1] * b[0];
  c[0] = x, c[1] = y, c[2] = z;
  return 0;
}

int32_t vmov3(const double* a, double* b) {
  const double x = a[0], y = a[1], z = a[2];
  b[0] = x, b[1] = y, b[2] = z;
  return 0;
}

int32_t vadd2(const double* a, const double* b, double* c) {
  const double x = a[0] + b[0], y = a[1] + b[1];
  c[0] = x, c[1] = y;
  return 0;
}

int32_t vsub2(const double* a, const double* b, double* c) {
  const double x = a[0] - b[0], y = a[1] - b[1];
  c[0] = x, c[1] = y;
  return 0;
}

int32_t vsml2(const double& s, const double* a, double* c) {
  const double k = s;
  const double x = k * a[0], y = k * a[1];
  c[0] = x, c[1] = y;
  return 0;
}

int32_t vmag2(const double* a, double& d) {
  d = std::sqrt(a[0] * a[0] + a[1] * a[1]);
  return 0;
}

int32_t h100(const double* p, const double* m, double* q) {
  const double p1 = p[0], p2 = p[1], p3 = p[2];
  // Collecting the rows in r lets q overlay m as well as p, since no element of m is overwritten
  // while a later row still needs it.
  double r[3];
  for (int i = 0; i < 3; ++i) r[i] = m[3 * i] * p1 + m[3 * i + 1] * p2 + m[3 * i + 2] * p3;
  q[0] = r[0], q[1] = r[1], q[2] = r[2];
  return 0;
}

// The axis must have unit length for a pure rotation. For axis (0,0,1) and a quarter turn, c = 0,
// s = 1 and t = 1, so m[1] = -1, m[3] = 1 and m[8] = 1, up to rounding, and h100 takes (1,0,0) to
// (0,1,0).
int32_t h923(const double* a, const double& angle, double* m) {
  const double a1 = a[0], a2 = a[1], a3 = a[2];
  const double c = std::cos(angle), s = std::sin(angle), t = 1.0 - c;
  m[0] = c + a1 * a1 * t;
  m[1] = a1 * a2 * t - a3 * s;
  m[2] = a1 * a3 * t + a2 * s;
  m[3] = a1 * a2 * t + a3 * s;
  m[4] = c + a2 * a2 * t;
  m[5] = a2 * a3 * t - a1 * s;
  m[6] = a1 * a3 * t - a2 * s;
  m[7] = a2 * a3 * t + a1 * s;
  m[8] = c + a3 * a3 * t;
  return 0;
}

int32_t h301(const double* a, const double* b, double& d) {
  const double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
  d = std::sqrt(dx * dx + dy * dy + dz * dz);
  return 0;
}

int32_t h110(const double* m, double* t) {
  // Without r, a transpose in place would store m[1] over m[3] before m[3] had been moved to t[1].
  double r[9];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r[3 * j + i] = m[3 * i + j];
  for (int k = 0; k < 9; ++k) t[k] = r[k];
  return 0;
}
