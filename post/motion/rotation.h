// The turn of a point about a coordinate axis by an angle given by its cosine and sine: the
// rotation of rotpt, for the kinematics, which turn the point of every move by angles whose
// sine and cosine they work out once.
#pragma once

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
