// 2-D and 3-D vectors of reals and 3 x 3 matrices stored row by row (m[0] m[1] m[2] is
// the first row). Every routine reads all of its inputs before it writes, so a result
// may be one of the inputs. Each returns 0.
#pragma once

#include <cstdint>

int32_t vadd3(const double* a, const double* b, double* c);  // c = a + b
int32_t vsub3(const double* a, const double* b, double* c);  // c = a - b
int32_t vsml3(const double& s, const double* a, double* c);  // c = s a
int32_t vdot3(const double* a, const double* b, double& d);  // d = a . b
int32_t vmag3(const double* a, double& d);                   // d = |a|
int32_t vcrs3(const double* a, const double* b, double* c);  // c = a x b
int32_t vmov3(const double* a, double* b);                   // b = a

int32_t vadd2(const double* a, const double* b, double* c);
int32_t vsub2(const double* a, const double* b, double* c);
int32_t vsml2(const double& s, const double* a, double* c);
int32_t vmag2(const double* a, double& d);

// q = m p.
int32_t h100(const double* p, const double* m, double* q);
// The rotation matrix about the axis a (used as given, not normalised) by angle radians:
// with h100 it turns a point counter-clockwise when looking against the axis direction.
int32_t h923(const double* a, const double& angle, double* m);
// d = distance between the points a and b.
int32_t h301(const double* a, const double* b, double& d);
// t = transpose of m.
int32_t h110(const double* m, double* t);
