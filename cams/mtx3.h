// 3 x 3 double matrices in row order (entry 3r + c): frames from axes, rotations, the three
// rotation angles of a matrix, and repair of a matrix that drifted from a pure rotation.
#pragma once

int MTX3_from_x_axis(const double x[3], double m[9]);
int MTX3_from_z_axis(const double z[3], double m[9]);
int MTX3_from_xy_axes(const double x[3], const double y[3], double m[9]);
int MTX3_from_yz_axes(const double y[3], const double z[3], double m[9]);
int MTX3_from_xyz_axes(const double x[3], const double y[3], const double z[3], double m[9]);
void MTX3_rotation(double angle, const double axis[3], double m[9]);
void MTX3_rotation_cs(double c, double s, const double u[3], double m[9]);
void MTX3_to_cos_sin(const double m[9], double* cphi, double* sphi, double* ctheta,
                     double* stheta, double* cpsi, double* spsi);
void MTX3_to_angles(const double m[9], double* phi, double* theta, double* psi);
void MTX3_clean_pair(double* c, double* s);
void MTX3_from_cos_sin(double cphi, double sphi, double ctheta, double stheta, double cpsi,
                       double spsi, double m[9]);
int MTX3_is_orthonormal(const double m[9]);
int MTX3_snap(double m[9]);
void MTX3_rebuild(double m[9], int snap);
int MTX3_orthonormalize(double m[9]);
int MTX3_equal(const double a[9], const double b[9], double tol);
int MTX3_is_identity(const double a[9], double tol);
int MTX3_multiply(const double a[9], const double b[9], double c[9]);
int MTX3_multiply_transposed(const double a[9], const double b[9], double c[9]);

// Frame coordinates: out = M v, and back: out = transpose(M) v. out may be v.
void MTX3_apply(const double m[9], const double v[3], double out[3]);
void MTX3_apply_transposed(const double m[9], const double v[3], double out[3]);
