/*
 * Checks the vector and matrix routines against small results worked by hand, each returned
 * through an output argument. Arrays go through expect_vec with a tolerance, while some scalars
 * with whole-number results are compared exactly. For rotations, h923 builds nine matrix elements
 * from an axis and an angle, h100 applies them to a point and h110 transposes them. Calls that
 * write over their own input are tested apart, because a routine that stored a component too early
 * would spoil the later ones.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "syss/vn02/vectors.h"

namespace {

// Only as many elements as the list holds are read, so got must have at least that many.
void expect_vec(const double* got, std::initializer_list<double> want) {
  int i = 0;
  for (double w : want) {
    EXPECT_NEAR(got[i], w, 1e-12) << "element " << i;
    ++i;
  }
}

TEST(Vectors, ThreeD) {
  const double a[3] = {1, 2, 3}, b[3] = {4, -5, 6};
  double c[3], d = 0;
  vadd3(a, b, c);
  expect_vec(c, {5, -3, 9});
  vsub3(a, b, c);
  expect_vec(c, {-3, 7, -3});
  vsml3(2.0, a, c);
  expect_vec(c, {2, 4, 6});
  vdot3(a, b, d);
  EXPECT_EQ(d, 12.0);
  const double v345[3] = {3, 4, 12};
  vmag3(v345, d);
  EXPECT_EQ(d, 13.0);
  vcrs3(a, b, c);
  expect_vec(c, {27, 6, -13});
  vmov3(b, c);
  expect_vec(c, {4, -5, 6});
  h301(a, b, d);
  EXPECT_NEAR(d, std::sqrt(9.0 + 49 + 9), 1e-12);
}

TEST(Vectors, TwoD) {
  const double a[2] = {3, 4}, b[2] = {1, -1};
  double c[2], d = 0;
  vadd2(a, b, c);
  expect_vec(c, {4, 3});
  vsub2(a, b, c);
  expect_vec(c, {2, 5});
  vsml2(-0.5, a, c);
  expect_vec(c, {-1.5, -2});
  vmag2(a, d);
  EXPECT_EQ(d, 5.0);
}

// The result may be one of the inputs.
TEST(Vectors, ResultOverAnInput) {
  double a[3] = {1, 2, 3}, b[3] = {4, -5, 6};
  vcrs3(a, b, a);
  expect_vec(a, {27, 6, -13});
  double p[3] = {1, 2, 3}, q[3] = {4, -5, 6};
  vcrs3(p, q, q);
  expect_vec(q, {27, 6, -13});
  double s[3] = {1, 2, 3};
  vcrs3(s, s, s);
  expect_vec(s, {0, 0, 0});
  double u[3] = {1, 2, 3};
  vadd3(u, u, u);
  expect_vec(u, {2, 4, 6});
  double k[3] = {2, 1, 1};
  vsml3(k[0], k, k);  // the scalar is an element of the vector
  expect_vec(k, {4, 2, 2});
  double m[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  h110(m, m);
  expect_vec(m, {1, 4, 7, 2, 5, 8, 3, 6, 9});
  double pt[3] = {1, 1, 1};
  h100(pt, m, pt);
  // Each result is the point times three consecutive elements of the transposed m: 1+4+7 = 12,
  // 2+5+8 = 15, 3+6+9 = 18.
  expect_vec(pt, {12, 15, 18});
}

TEST(Matrices, RotationAboutAnAxis) {
  const double z[3] = {0, 0, 1};
  double m[9];
  h923(z, 0.0, m);
  expect_vec(m, {1, 0, 0, 0, 1, 0, 0, 0, 1});
  h923(z, M_PI / 2, m);
  const double x[3] = {1, 0, 0};
  double q[3];
  h100(x, m, q);
  expect_vec(q, {0, 1, 0});
  // About (1,1,1)/sqrt(3) by 120 degrees the axes go round: x to y.
  const double r = 1 / std::sqrt(3.0);
  const double diag[3] = {r, r, r};
  h923(diag, 2 * M_PI / 3, m);
  h100(x, m, q);
  expect_vec(q, {0, 1, 0});
  double t[9];
  h110(m, t);  // the transpose turns back
  double back[3];
  h100(q, t, back);
  expect_vec(back, {1, 0, 0});
}

}  // namespace
