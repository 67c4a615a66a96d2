// Vector and matrix operations: the worked cases of the library.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "cams/mtx3.h"
#include "cams/vec3.h"

namespace {

// Checks a library of three-component vectors and 3x3 matrices against small cases that can be
// worked by hand. Matrices are flat arrays of nine doubles whose consecutive triples are the x, y
// and z axes of a frame. The library calls write into arrays of the caller and report through int
// results, so the tests look at both. Where a result can be out by rounding, expect_vec or
// EXPECT_NEAR compares it; exact comparison is kept for values that must be hit precisely, such as
// a zero angle.
const double kId[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// The length of the list decides how much is compared: three values against a nine-entry matrix
// check its first triple only.
void expect_vec(const double* got, std::initializer_list<double> want) {
  int i = 0;
  // The index has already moved on when the failure message is built, hence i - 1.
  for (double w : want) EXPECT_NEAR(got[i++], w, 1e-12) << "component " << i - 1;
}

TEST(Vec3, UnitizeShortVectorGivesZero) {
  // The outputs start with nonzero junk, so a call that returned without writing them would fail
  // the zero checks.
  double len = 7, u[3] = {9, 9, 9};
  const double zero[3] = {0, 0, 0}, tiny[3] = {1e-11, 0, 0}, v[3] = {3, 0, 4};
  EXPECT_EQ(VEC3_unitize(zero, 1e-10, &len, u), 0);
  EXPECT_EQ(len, 0.0);
  expect_vec(u, {0, 0, 0});
  EXPECT_EQ(VEC3_unitize(tiny, 1e-10, &len, u), 0);
  // Length sqrt(9 + 16) = 5 is above the tolerance, so the result is 1 and u is (3/5, 0, 4/5); the
  // 1e-11 vector before it falls below 1e-10 and is refused.
  EXPECT_EQ(VEC3_unitize(v, 1e-10, &len, u), 1);
  EXPECT_DOUBLE_EQ(len, 5.0);
  expect_vec(u, {0.6, 0, 0.8});
}

TEST(Vec3, PerpendicularTable) {
  // The result is perpendicular but not of unit length: (0, 0, 5) gives (5, 0, 0). For (0, 2, 1)
  // the dot product with (0, -1, 2) is -2 + 2 = 0. A zero vector has no perpendicular, so it
  // yields zeros and result 0.
  struct Case { double v[3]; double want[3]; int result; } cases[] = {
      {{1, 1, 1}, {1, -1, 0}, 1},
      {{0, 0, 5}, {5, 0, 0}, 1},
      {{3, 0, 0}, {0, 3, 0}, 1},
      {{0, 2, 1}, {0, -1, 2}, 1},  // x set to 0, |z| <= |y|: (0, -z, y)
      {{0, 0, 0}, {0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    double out[3];
    EXPECT_EQ(VEC3_perpendicular(c.v, out), c.result);
    expect_vec(out, {c.want[0], c.want[1], c.want[2]});
  }
}

TEST(Vec3, ParallelPerpendicularAndZero) {
  const double x[3] = {1, 0, 0}, x2[3] = {-2, 0, 0}, y[3] = {0, 3, 0}, zero[3] = {0, 0, 0};
  EXPECT_EQ(VEC3_is_parallel(x, x2, 1e-10), 1);
  EXPECT_EQ(VEC3_is_parallel(x, y, 1e-10), 0);
  EXPECT_EQ(VEC3_is_perpendicular(x, y, 1e-10), 1);
  EXPECT_EQ(VEC3_is_perpendicular(x, x2, 1e-10), 0);
  // A zero vector counts as parallel and as perpendicular to another vector, so a caller that
  // needs a real direction has to test the length itself.
  EXPECT_EQ(VEC3_is_parallel(x, zero, 1e-10), 1);
  EXPECT_EQ(VEC3_is_perpendicular(zero, y, 1e-10), 1);
}

TEST(Vec3, AngleAboutReference) {
  const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1}, nz[3] = {0, 0, -1},
               mx[3] = {-1, 0, 0}, zero[3] = {0, 0, 0};
  EXPECT_NEAR(VEC3_angle(x, y, z), M_PI / 2, 1e-12);
  // The reference fixes the sense of turning: seen about -z, the quarter turn from x to y becomes
  // 2*pi - pi/2 = 3*pi/2, not a negative angle.
  EXPECT_NEAR(VEC3_angle(x, y, nz), 3 * M_PI / 2, 1e-12);
  EXPECT_EQ(VEC3_angle(x, x, z), 0.0);
  EXPECT_NEAR(VEC3_angle(x, mx, z), M_PI, 1e-12);
  EXPECT_EQ(VEC3_angle(zero, x, z), 0.0);
}

TEST(Mtx3, FramesFromAxes) {
  double m[9];
  const double z[3] = {0, 0, 1}, y[3] = {0, 1, 0}, x[3] = {1, 0, 0}, nz[3] = {0, 0, -1},
               zero[3] = {0, 0, 0}, slanted[3] = {1, 1, 0};
  ASSERT_EQ(MTX3_from_z_axis(z, m), 1);
  expect_vec(m, {1, 0, 0, 0, 1, 0, 0, 0, 1});
  ASSERT_EQ(MTX3_from_z_axis(y, m), 1);
  expect_vec(m, {0, 0, -1, -1, 0, 0, 0, 1, 0});
  double keep[9] = {5, 5, 5, 5, 5, 5, 5, 5, 5};
  EXPECT_EQ(MTX3_from_z_axis(zero, keep), 0);
  EXPECT_EQ(keep[0], 5.0);  // unchanged on failure
  // x cross y is +z, so the given -z would make a left-handed frame; the third axis is flipped and
  // the identity results.
  ASSERT_EQ(MTX3_from_xyz_axes(x, y, nz, m), 1);  // made right-handed
  expect_vec(m, {1, 0, 0, 0, 1, 0, 0, 0, 1});
  EXPECT_EQ(MTX3_from_xy_axes(x, slanted, m), 0);  // not perpendicular
  ASSERT_EQ(MTX3_from_yz_axes(y, z, m), 1);
  expect_vec(m, {1, 0, 0, 0, 1, 0, 0, 0, 1});
  ASSERT_EQ(MTX3_from_x_axis(z, m), 1);
  EXPECT_EQ(MTX3_is_orthonormal(m), 1);
  expect_vec(m, {0, 0, 1});
}

TEST(Mtx3, RotationTurnsRightHanded) {
  double m[9], p[3];
  // The z axis has length 2 on purpose: the turn must depend on its direction alone. A zero axis
  // gives the identity whatever the angle.
  const double z[3] = {0, 0, 2}, x[3] = {1, 0, 0}, zero[3] = {0, 0, 0};
  MTX3_rotation(M_PI / 2, z, m);
  MTX3_apply(m, x, p);
  expect_vec(p, {0, 1, 0});
  MTX3_rotation(1.0, zero, m);
  expect_vec(m, {1, 0, 0, 0, 1, 0, 0, 0, 1});
}

TEST(Mtx3, CleanPairTable) {
  // Columns are the cosine and sine going in, then those wanted. For (0.6, 0.6) the sine is kept
  // and the cosine recomputed as sqrt(1 - 0.36) = 0.8. A value within rounding of 1 or 0 snaps and
  // forces its partner, which keeps its sign, as in (0, -1). The pair (0, 0) becomes (-1, 0).
  struct Case { double c, s, wc, ws; } cases[] = {
      {0, 0, -1, 0}, {0.6, 0.6, 0.8, 0.6}, {0.99999999995, 0.3, 1, 0},
      {0.3, 0.99999999995, 0, 1}, {-1e-11, -0.5, 0, -1},
  };
  for (const Case& k : cases) {
    double c = k.c, s = k.s;
    MTX3_clean_pair(&c, &s);
    EXPECT_NEAR(c, k.wc, 1e-12) << k.c << "," << k.s;
    EXPECT_NEAR(s, k.ws, 1e-12) << k.c << "," << k.s;
  }
}

TEST(Mtx3, AnglesOfRotations) {
  double phi, theta, psi, m[9];
  MTX3_to_angles(kId, &phi, &theta, &psi);
  EXPECT_EQ(phi, 0.0);
  EXPECT_EQ(theta, 0.0);
  EXPECT_EQ(psi, 0.0);
  const double y[3] = {0, 1, 0};
  MTX3_rotation(M_PI / 2, y, m);
  MTX3_to_angles(m, &phi, &theta, &psi);
  EXPECT_NEAR(theta, M_PI / 2, 1e-12);
  // At theta = pi/2 the first and last turns share an axis, so only their combination is
  // determined; psi is fixed at exactly 0.
  EXPECT_EQ(psi, 0.0);
  // Round trip through the angle pairs.
  const double axis[3] = {1, 2, 3};
  MTX3_rotation(0.7, axis, m);
  double c1, s1, c2, s2, c3, s3, back[9];
  MTX3_to_cos_sin(m, &c1, &s1, &c2, &s2, &c3, &s3);
  MTX3_from_cos_sin(c1, s1, c2, s2, c3, s3, back);
  // Matrices are compared, not angles, because different angle triples can describe the same
  // rotation.
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(back[i], m[i], 1e-12);
}

TEST(Mtx3, OrthonormalSnapAndRepair) {
  EXPECT_EQ(MTX3_is_orthonormal(kId), 1);
  double m[9] = {1 + 1e-11, 3e-11, 0, 0, 1, 0, 0, 0, 1};
  EXPECT_EQ(MTX3_snap(m), 1);
  expect_vec(m, {1, 0, 0});
  // The result tells whether something changed, so a second snap of the same matrix returns 0.
  EXPECT_EQ(MTX3_snap(m), 0);
  double drift[9] = {1, 1e-6, 0, 0, 1, 0, 0, 0, 1};
  EXPECT_EQ(MTX3_is_orthonormal(drift), 0);
  EXPECT_EQ(MTX3_orthonormalize(drift), 1);
  EXPECT_EQ(MTX3_is_orthonormal(drift), 1);
  double good[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  EXPECT_EQ(MTX3_orthonormalize(good), 0);
  // Entries that are not numbers never pass: the repair stops all the same.
  double nan = std::numeric_limits<double>::quiet_NaN();
  double bad[9] = {nan, nan, nan, nan, nan, nan, nan, nan, nan};
  // Result 1 means that a repair was attempted, not that it succeeded; the check on the next line
  // is what tells.
  EXPECT_EQ(MTX3_orthonormalize(bad), 1);
  EXPECT_EQ(MTX3_is_orthonormal(bad), 0);
}

TEST(Mtx3, MultiplyAndCompare) {
  double c[9];
  EXPECT_EQ(MTX3_multiply(kId, kId, c), 0);
  EXPECT_EQ(MTX3_is_identity(c, 1e-12), 1);
  const double scaled[9] = {2, 0, 0, 0, 1, 0, 0, 0, 1};
  EXPECT_EQ(MTX3_multiply(scaled, kId, c), 0);
  EXPECT_EQ(c[0], 2.0);  // stored unrepaired
  // The largest entry difference is 2 - 1 = 1, inside the tolerance of 1.5, so the entries alone
  // would compare equal.
  EXPECT_EQ(MTX3_equal(scaled, kId, 1.5), 0);  // orthonormality differs
  // B times A: rotate about z by 90 degrees, then about x by 90 degrees.
  double a[9], b[9];
  const double z[3] = {0, 0, 1}, x[3] = {1, 0, 0}, px[3] = {1, 0, 0};
  MTX3_rotation(M_PI / 2, z, a);
  MTX3_rotation(M_PI / 2, x, b);
  // The first argument acts first: x goes to y about z, then to z about x. In the other order x
  // would stay put and end at y.
  MTX3_multiply(a, b, c);
  double p[3];
  MTX3_apply(c, px, p);
  expect_vec(p, {0, 0, 1});
  // With the transpose of A: B times A^T turns x to -y first, then to -z... about x.
  MTX3_multiply_transposed(a, b, c);
  MTX3_apply(c, px, p);
  expect_vec(p, {0, 0, -1});
  double same[9];
  // The reference product is taken first, since the next call overwrites a while still needing it
  // as input.
  MTX3_multiply(a, b, same);
  MTX3_multiply(a, b, a);  // output over an input
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(a[i], same[i], 1e-15);
}

}  // namespace
