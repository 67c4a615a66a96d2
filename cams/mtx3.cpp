/*
 * Builds, combines and repairs 3 x 3 matrices whose rows are the axes of a frame. The frame
 * builders return 0 and leave m untouched when an axis is too short or two given axes are not
 * perpendicular. Repair reduces a drifted matrix to the cosines and sines of three angles, cleans
 * each pair and multiplies them out again. Products of orthonormal factors go through the same
 * repair, so rounding does not build up along a chain.
 */
#include "cams/mtx3.h"

#include <cmath>
#include <cstring>

#include "cams/vec3.h"

namespace {
constexpr double kUnitTol = 1e-10;
constexpr double kPerpTol = 1e-10;
constexpr double kSnapNear = 0.9999999999;
constexpr double kSnapZero = 1e-10;
constexpr double kZeroSq = 1e-20;
constexpr double kOrthoTol = 1e-14;
// Repair passes: a matrix that is still not orthonormal after these (entries that are not
// numbers, say) is left as the last pass made it.
constexpr int kMaxRepairPasses = 8;

void set_rows(const double r0[3], const double r1[3], const double r2[3], double m[9]) {
  for (int c = 0; c < 3; ++c) {
    m[c] = r0[c];
    m[3 + c] = r1[c];
    m[6 + c] = r2[c];
  }
}

bool unit(const double v[3], double out[3]) {
  double len;
  return VEC3_unitize(v, kUnitTol, &len, out) == 1;
}

double sign(double x) { return x > 0 ? 1.0 : -1.0; }

bool row_pair_ok(const double m[9], int a, int b) {
  return std::fabs(VEC3_dot(m + 3 * a, m + 3 * b)) < kOrthoTol;
}
}  // namespace

void MTX3_apply(const double m[9], const double v[3], double out[3]) {
  double r[3];
  for (int i = 0; i < 3; ++i) r[i] = m[3 * i] * v[0] + m[3 * i + 1] * v[1] + m[3 * i + 2] * v[2];
  out[0] = r[0];
  out[1] = r[1];
  out[2] = r[2];
}

void MTX3_apply_transposed(const double m[9], const double v[3], double out[3]) {
  double r[3];
  for (int i = 0; i < 3; ++i) r[i] = m[i] * v[0] + m[3 + i] * v[1] + m[6 + i] * v[2];
  out[0] = r[0];
  out[1] = r[1];
  out[2] = r[2];
}

int MTX3_from_z_axis(const double z[3], double m[9]) {
  double u[3];
  if (!unit(z, u)) return 0;
  double v[3];
  // Swapping two components and negating one gives a perpendicular: z = (0,0,1) yields v =
  // (1,0,0), w = (0,1,0) and so the identity. Close to the y axis u[0] and u[2] both vanish, hence
  // the other pair beyond 0.9.
  if (std::fabs(u[1]) > 0.9) { v[0] = 0; v[1] = u[2]; v[2] = -u[1]; }
  else { v[0] = u[2]; v[1] = 0; v[2] = -u[0]; }
  unit(v, v);
  double w[3];
  VEC3_cross(u, v, w);
  set_rows(v, w, u, m);
  return 1;
}

int MTX3_from_x_axis(const double x[3], double m[9]) {
  double u[3];
  if (!unit(x, u)) return 0;
  double v[3];
  VEC3_perpendicular(u, v);
  unit(v, v);
  double w[3];
  VEC3_cross(u, v, w);
  set_rows(u, v, w, m);
  return 1;
}

int MTX3_from_xy_axes(const double x[3], const double y[3], double m[9]) {
  double ux[3], uy[3];
  if (!unit(x, ux) || !unit(y, uy)) return 0;
  if (std::fabs(VEC3_dot(ux, uy)) >= kPerpTol) return 0;
  double z[3], y2[3];
  VEC3_cross(ux, uy, z);
  unit(z, z);
  // The small tilt that kPerpTol lets through goes into y; x keeps its direction.
  VEC3_cross(z, ux, y2);
  set_rows(ux, y2, z, m);
  return 1;
}

int MTX3_from_yz_axes(const double y[3], const double z[3], double m[9]) {
  double uy[3], uz[3];
  if (!unit(y, uy) || !unit(z, uz)) return 0;
  if (std::fabs(VEC3_dot(uy, uz)) >= kPerpTol) return 0;
  double x[3], y2[3];
  VEC3_cross(uy, uz, x);
  unit(x, x);
  VEC3_cross(uz, x, y2);
  set_rows(x, y2, uz, m);
  return 1;
}

// z is tested for perpendicularity only. The third row is x cross y, so x = (1,0,0), y = (0,1,0)
// with z = (0,0,-1) still gives the right-handed row (0,0,1).
int MTX3_from_xyz_axes(const double x[3], const double y[3], const double z[3], double m[9]) {
  double ux[3], uy[3], uz[3];
  if (!unit(x, ux) || !unit(y, uy) || !unit(z, uz)) return 0;
  if (std::fabs(VEC3_dot(ux, uy)) >= kPerpTol || std::fabs(VEC3_dot(ux, uz)) >= kPerpTol ||
      std::fabs(VEC3_dot(uy, uz)) >= kPerpTol)
    return 0;
  double z2[3], y2[3];
  VEC3_cross(ux, uy, z2);
  unit(z2, z2);
  VEC3_cross(z2, ux, y2);
  set_rows(ux, y2, z2, m);
  return 1;
}

// u must already have unit length. With c = 0, s = 1 and u = (0,0,1) the matrix takes (1,0,0) to
// (0,1,0).
void MTX3_rotation_cs(double c, double s, const double u[3], double m[9]) {
  double t = 1.0 - c;
  double x = u[0], y = u[1], z = u[2];
  m[0] = t * x * x + c;     m[1] = t * x * y - s * z; m[2] = t * x * z + s * y;
  m[3] = t * x * y + s * z; m[4] = t * y * y + c;     m[5] = t * y * z - s * x;
  m[6] = t * x * z - s * y; m[7] = t * y * z + s * x; m[8] = t * z * z + c;
}

void MTX3_rotation(double angle, const double axis[3], double m[9]) {
  double u[3];
  if (!unit(axis, u)) {
    static const double id[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::memcpy(m, id, sizeof id);
    return;
  }
  MTX3_rotation_cs(std::cos(angle), std::sin(angle), u, m);
}

void MTX3_clean_pair(double* c, double* s) {
  if (std::fabs(*c) > kSnapNear || std::fabs(*s) < kSnapZero) {
    *s = 0.0;
    *c = *c > 0 ? 1.0 : -1.0;
  } else if (std::fabs(*s) > kSnapNear || std::fabs(*c) < kSnapZero) {
    *c = 0.0;
    *s = *s > 0 ? 1.0 : -1.0;
  } else if (std::fabs(*c * *c + *s * *s - 1.0) > kZeroSq) {
    // The larger value is kept and the other recomputed with its old sign: 0.8 and 0.61 become 0.8
    // and 0.6.
    if (std::fabs(*c) > std::fabs(*s)) *s = sign(*s) * std::sqrt(1.0 - *c * *c);
    else *c = sign(*c) * std::sqrt(1.0 - *s * *s);
  }
}

void MTX3_to_cos_sin(const double m[9], double* cphi, double* sphi, double* ctheta,
                     double* stheta, double* cpsi, double* spsi) {
  double q = m[3] * m[3] + m[0] * m[0];
  if (q >= kZeroSq) {
    *ctheta = std::sqrt(q);
    *stheta = -m[6];
    *cphi = m[8] / *ctheta;
    *sphi = m[7] / *ctheta;
    *cpsi = m[0] / *ctheta;
    *spsi = m[3] / *ctheta;
    // Cleaning has to follow the divisions above, because it may set ctheta to 0.
    MTX3_clean_pair(ctheta, stheta);
    MTX3_clean_pair(cphi, sphi);
    MTX3_clean_pair(cpsi, spsi);
  } else {
    *ctheta = 0.0;
    *cpsi = 1.0;
    *spsi = 0.0;
    *cphi = m[4];
    // At theta = +-90 degrees phi and psi turn about the same axis, so psi is fixed at 0 and phi
    // takes the whole turn. m[6] is -sin(theta) and picks the sign.
    if (m[6] >= 0) {
      *stheta = -1.0;
      *sphi = -m[1];
    } else {
      *stheta = 1.0;
      *sphi = m[1];
    }
    MTX3_clean_pair(cphi, sphi);
  }
}

void MTX3_to_angles(const double m[9], double* phi, double* theta, double* psi) {
  double cphi, sphi, ct, st, cpsi, spsi;
  MTX3_to_cos_sin(m, &cphi, &sphi, &ct, &st, &cpsi, &spsi);
  *phi = std::atan2(sphi, cphi);
  *theta = std::atan2(st, ct);
  *psi = std::atan2(spsi, cpsi);
}

void MTX3_from_cos_sin(double cphi, double sphi, double ct, double st, double cpsi, double spsi,
                       double m[9]) {
  m[0] = ct * cpsi;
  m[1] = st * sphi * cpsi - cphi * spsi;
  m[2] = st * cphi * cpsi + sphi * spsi;
  m[3] = ct * spsi;
  m[4] = st * sphi * spsi + cphi * cpsi;
  m[5] = st * cphi * spsi - sphi * cpsi;
  m[6] = -st;
  m[7] = ct * sphi;
  m[8] = ct * cphi;
}

// The negated comparison makes a NaN fail. Handedness is not tested: a mirror with rows (1,0,0),
// (0,1,0), (0,0,-1) passes.
int MTX3_is_orthonormal(const double m[9]) {
  for (int r = 0; r < 3; ++r) {
    const double* row = m + 3 * r;
    if (!(std::fabs(VEC3_dot(row, row) - 1.0) <= kOrthoTol)) return 0;
  }
  return row_pair_ok(m, 1, 0) && row_pair_ok(m, 2, 1) && row_pair_ok(m, 2, 0) ? 1 : 0;
}

int MTX3_snap(double m[9]) {
  int changed = 0;
  for (int r = 0; r < 3; ++r) {
    double* row = m + 3 * r;
    for (int c = 0; c < 3; ++c) {
      double e = row[c];
      if (e == 0.0 || e == 1.0 || e == -1.0) continue;
      if (std::fabs(e) < kSnapZero) {
        row[c] = 0.0;
        changed = 1;
      } else if (std::fabs(std::fabs(e) - 1.0) <= kSnapZero) {
        // A row holding a near-unit entry becomes an exact axis: (5e-11, 0.99999999995, 3e-6)
        // turns into (0, 1, 0), although 3e-6 alone is above the snap limit.
        row[c] = e > 0 ? 1.0 : -1.0;
        for (int k = 0; k < 3; ++k)
          if (k != c) row[k] = 0.0;
        changed = 1;
        break;
      }
    }
  }
  return changed;
}

void MTX3_rebuild(double m[9], int snap) {
  if (snap == 1) MTX3_snap(m);
  double cphi, sphi, ct, st, cpsi, spsi;
  MTX3_to_cos_sin(m, &cphi, &sphi, &ct, &st, &cpsi, &spsi);
  MTX3_from_cos_sin(cphi, sphi, ct, st, cpsi, spsi, m);
  if (snap == 1) MTX3_snap(m);
}

// Only the first pass snaps. The result 1 says that a repair ran, not that the matrix ended
// orthonormal.
int MTX3_orthonormalize(double m[9]) {
  int passes = 0;
  while (!MTX3_is_orthonormal(m) && passes < kMaxRepairPasses) {
    MTX3_rebuild(m, passes == 0 ? 1 : 0);
    ++passes;
  }
  return passes > 0 ? 1 : 0;
}

int MTX3_equal(const double a[9], const double b[9], double tol) {
  for (int i = 0; i < 9; ++i)
    if (!(std::fabs(a[i] - b[i]) <= tol)) return 0;
  // Closeness is not enough: the identity and a copy with m[0] = 1 + 1e-9 differ even for tol =
  // 1e-6, since only one of them is orthonormal.
  return MTX3_is_orthonormal(a) == MTX3_is_orthonormal(b) ? 1 : 0;
}

int MTX3_is_identity(const double a[9], double tol) {
  static const double id[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  return MTX3_equal(a, id, tol);
}

namespace {
// Repairs the product only if both factors are orthonormal, so that scaling or other general
// matrices are not forced into rotations. The product is built in t and copied last, which lets c
// be the same array as a or b.
int finish_product(const double a[9], const double b[9], double t[9], double c[9]) {
  int result = 0;
  if (MTX3_is_orthonormal(a) && MTX3_is_orthonormal(b)) result = MTX3_orthonormalize(t);
  std::memcpy(c, t, 9 * sizeof(double));
  return result;
}
}  // namespace

// The product is b times a: applying c to a vector equals applying a first and then b.
int MTX3_multiply(const double a[9], const double b[9], double c[9]) {
  double t[9];
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 3; ++k)
      t[3 * r + k] = b[3 * r] * a[k] + b[3 * r + 1] * a[3 + k] + b[3 * r + 2] * a[6 + k];
  return finish_product(a, b, t, c);
}

// Forms b times transpose(a). For an orthonormal a this undoes a and then applies b, taking
// coordinates in frame a to frame b.
int MTX3_multiply_transposed(const double a[9], const double b[9], double c[9]) {
  double t[9];
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 3; ++k)
      t[3 * r + k] = b[3 * r] * a[3 * k] + b[3 * r + 1] * a[3 * k + 1] + b[3 * r + 2] * a[3 * k + 2];
  return finish_product(a, b, t, c);
}
