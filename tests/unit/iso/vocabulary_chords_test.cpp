// The CL vocabulary tables, the chord geometry of MOVARC and the TOL word.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "include/cl_record.h"
#include "include/run_state.h"
#include "post/run/arctl.h"
#include "post/run/cl_vocabulary.h"
#include "post/run/iso_reader.h"

namespace {

TEST(ClVocabulary, TablesAndLookups) {
  EXPECT_EQ(cl_major_words().size(), 56u);
  EXPECT_EQ(cl_minor_words().size(), 82u);
  struct Row { const char* word; int32_t major, minor; };
  const Row rows[] = {
      {"AIR", 1011, 0},     {"MOVARC", -4, 0},    {"FINI", -1, 0},      {"GOTO", -2, 0},
      {"FROM", -3, 0},      {"MULTAX", -5, 0},    {"RESET", 1005, 0},   {"TMARK", 1005, 0},
      {"HEAD", 1101, 0},    {"SELECT", 1101, 0},  {"SWITCH", 1101, 0},  {"OFSTNO", 1087, 0},
      {"COUPLE", 1087, 0},  {"ROTABL", 1066, 0},  {"GOHOME", 17, 0},    {"TOL", 1186, 0},
      {"MACH", 1199, 0},    {"MACHIN", 1015, 0},  {"END", 1, 0},        {"STOP", 2, 0},
      {"BORE", 0, 278},     {"REAM", 0, 82},      {"DEPTH", 0, 281},    {"CLEAR", 0, 280},
      {"RAPTO", 0, 280},    {"OFF", 0, 72},       {"NOMORE", 0, 72},    {"XAXIS", 0, 84},
      {"POSX", 0, 84},      {"HIGH", 0, 62},      {"LOW", 0, 63},       {"MANUAL", 0, 158},
      {"SMM", 0, 505},      {"RAM", 0, 500},      {"atangl", 0, 1},     {"LENGTH", 0, 0},
      {"TOOLNO", 1025, 0},  {"", 0, 0},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(cl_major_code(r.word), r.major) << r.word;
    EXPECT_EQ(cl_minor_code(r.word), r.minor) << r.word;
  }
  // A word is compared on its first six characters.
  EXPECT_EQ(cl_major_code("TOOLNOXX"), 1025);
  // The second HIGH and LOW (entries 75 and 76) carry the same codes as the first.
  EXPECT_EQ(cl_minor_words()[74].code, 62);
  EXPECT_EQ(cl_minor_words()[75].code, 63);
}

TEST(Chords, Arctan) {
  const double pi = std::numbers::pi;
  struct Row { double y, x, angle; };
  const Row rows[] = {{0, 1, 0},          {0, -1, pi},        {1, 0, pi / 2},   {-1, 0, 1.5 * pi},
                      {1, 1, pi / 4},     {1, -1, 0.75 * pi}, {-1, -1, 1.25 * pi}, {-1, 1, 1.75 * pi},
                      {1e-11, -5, pi},    {0, 0, 0}};
  for (const Row& r : rows) {
    double a = -1;
    chord::arctan(r.y, r.x, a);
    EXPECT_NEAR(a, r.angle, 1e-12) << r.y << "," << r.x;
  }
}

TEST(Chords, FrameIsOrthonormalAndRightHanded) {
  const double axes[][3] = {{0, 0, 1}, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}, {0.6, 0, 0.8}, {0, 0.95, 0.3122499}};
  for (const auto& a0 : axes) {
    double a[3];
    int32_t ok = 0;
    chord::untv3(a0, ok, a);
    ASSERT_EQ(ok, 1);
    double m[9];
    h099p(a, m);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        double d = m[3 * i] * m[3 * j] + m[3 * i + 1] * m[3 * j + 1] + m[3 * i + 2] * m[3 * j + 2];
        EXPECT_NEAR(d, i == j ? 1.0 : 0.0, 1e-12);
      }
    // Third row the axis, and u x v = a.
    for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(m[6 + k], a[k]);
    EXPECT_NEAR(m[1] * m[5] - m[2] * m[4], a[0], 1e-12);
  }
  double z[3] = {0, 0, 0}, u[3] = {9, 9, 9};
  int32_t ok = 1;
  chord::untv3(z, ok, u);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(u[0], 0.0);
}

TEST(Chords, CountsAndSteps) {
  const double pi = std::numbers::pi;
  const double c[3] = {0, 0, 0};
  const double s[3] = {10, 0, 0};
  auto at = [](double angle, double* p) { p[0] = 10 * std::cos(angle); p[1] = 10 * std::sin(angle); p[2] = 0; };
  struct Row { double angle, t; int32_t count; };
  // f = 2 atan(sqrt(2rt - t^2)/(r - t)): 0.855025 rad for t = 0.9 and 0.084859 for t = 0.009
  // at r = 10; the counts were worked out on their own from it.
  const Row rows[] = {{1.0, 0.9, 1}, {2.0, 0.9, 2}, {pi / 2, 0.009, 18}, {pi, 0.9, 3}, {1.5 * pi, 0.009, 55}};
  for (const Row& r : rows) {
    double e[3];
    at(r.angle, e);
    int32_t n = 0;
    double first = 0, later = 0, total = 0;
    numchd(10, s, c, e, r.t, n, first, later, total);
    EXPECT_EQ(n, r.count) << r.angle;
    EXPECT_NEAR(total, r.angle, 1e-12);
    EXPECT_NEAR(2 * first + later * (n - 1), r.angle, 1e-12);
    // No step is wider than the chord angle of the tolerance, so no arc height passes t.
    const double f = 2 * std::atan(std::sqrt(2 * 10 * r.t - r.t * r.t) / (10 - r.t));
    EXPECT_LE(first, f + 1e-12);
    EXPECT_LE(later, f + 1e-12);
  }
  // The angle runs counter-clockwise about the frame's axis, so an end just below the start
  // is almost a full turn away.
  double e[3];
  at(-0.1, e);
  int32_t n = 0;
  double first = 0, later = 0, total = 0;
  numchd(10, s, c, e, 0.9, n, first, later, total);
  EXPECT_NEAR(total, 2 * pi - 0.1, 1e-12);
  // No arc: zero radius, or the end on the start; a radius within the tolerance: no chords.
  numchd(0, s, c, e, 0.9, n, first, later, total);
  EXPECT_EQ(n, -1);
  numchd(10, s, c, s, 0.9, n, first, later, total);
  EXPECT_EQ(n, -1);
  numchd(0.5, s, c, e, 0.9, n, first, later, total);
  EXPECT_EQ(n, 0);
  numchd(10, s, c, e, 0.0, n, first, later, total);  // a tolerance of 0 never divides by 0
  EXPECT_EQ(n, 0);
  const double far[3] = {20, 0, 0};  // the end on the ray through the start
  numchd(10, s, c, far, 0.9, n, first, later, total);
  EXPECT_EQ(n, 0);
}

TEST(Chords, NextPointIsTurnedAboutTheCentre) {
  const double c[2] = {1, 1}, s[2] = {3, 1};
  double p[2];
  nxtchd(c, s, 2, std::numbers::pi / 2, p);
  EXPECT_NEAR(p[0], 1, 1e-12);
  EXPECT_NEAR(p[1], 3, 1e-12);
  EXPECT_DOUBLE_EQ(h200(c, s), 4.0);
}

std::vector<IsoMessage> messages;
void keep_message(const IsoMessage& m) { messages.push_back(m); }

TEST(Tol, SetsTheChordToleranceInOutputUnits) {
  messages.clear();
  iso_set_message_hook(keep_message);
  isorel.chord_tolerance = 0.0005;
  rclrdt.length_factor = 25.4;
  rclrdt.values[0] = 0.001;
  iclrdt.value_counts[0] = 1;
  arctl();
  EXPECT_DOUBLE_EQ(isorel.chord_tolerance, 0.0254);
  rclrdt.values[0] = 0.0;
  arctl();
  rclrdt.values[0] = -1.0;
  arctl();
  iclrdt.value_counts[0] = 0;
  arctl();
  EXPECT_DOUBLE_EQ(isorel.chord_tolerance, 0.0254);
  iso_set_message_hook(nullptr);
  const std::vector<IsoMessage> m = messages;
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0].number, 9);
  EXPECT_EQ(m[1].number, 9);
  EXPECT_EQ(m[2].number, 6);
  EXPECT_EQ(m[2].field, 0);
  rclrdt.length_factor = 1.0;
}

}  // namespace
