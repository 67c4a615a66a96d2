// Double-precision 3-D vectors: unit vectors, parallel and perpendicular tests, a vector
// perpendicular to another, and the angle between two vectors about a reference.
#pragma once

int VEC3_unitize(const double v[3], double tol, double* length, double unit[3]);
int VEC3_is_parallel(const double a[3], const double b[3], double tol);
int VEC3_is_perpendicular(const double a[3], const double b[3], double tol);
int VEC3_perpendicular(const double v[3], double out[3]);
double VEC3_angle(const double a[3], const double b[3], const double ref[3]);

// Small helpers shared with the matrix module.
void VEC3_cross(const double a[3], const double b[3], double out[3]);
double VEC3_dot(const double a[3], const double b[3]);
