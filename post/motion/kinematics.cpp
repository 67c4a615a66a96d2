// Four- and five-axis kinematics: the tool axis of a part point turned into the angles of
// the rotary axes (two solutions on a two-axis machine, with their rounding and travel
// codes), the choice between the solutions, the machine point that follows from the angles
// for every arrangement of tables and heads, the locked axis, the polar conversion of a
// production centre, and the way back from a machine point to the part point and tool axis.
//
// A rotary axis k (1 the 4th, 2 the 5th) turns in the plane I(1+k) (1 about X, 2 about Y,
// 3 about Z) and is of the type I(3+k): 0 and 1 tables (they turn the part, so the point
// is rotated), 2 and 3 heads (they turn the tool, so the tool offset vector is rotated).
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#ifdef VNRX_CHECK_TRACKING
#include <cstdio>
#include <cstdlib>
#endif

#include "include/machine_data.h"
#include "include/motion_state.h"
#include "post/motion/motion.h"
#include "post/motion/motion_areas.h"
#include "post/motion/rotary_internal.h"
#include "post/motion/rotation.h"
#include "post/output/block_sink.h"
#include "syss/vn02/vectors.h"

namespace {

constexpr double kDegrees = 57.29577951308235;
constexpr double kRadians = 0.01745329251994328;
constexpr double kDivisorTolerance = 1.0e-8;
constexpr double kPlaneTolerance = 1.0e-5;

[[gnu::always_inline]] inline double angle_of(double y, double x) { return plane_angle::of(y, x) * kDegrees; }

// The angle folded to the shorter way round, in [0, 180]. An angle that ang360 gives lies
// below 360 (a little below 0 at the least), so one above 180 negated lies less than a turn
// below 0, where ang360 adds a turn: -d + 360, that is 360 - d.
double folded(double d) {
  d = ang360(d);
  return d > 180.0 ? 360.0 - d : d;
}

bool head_type(int32_t type) { return type == 2; }

int32_t head_attachment() { return I(2173) >= 1 && I(2173) <= 6 ? I(2173) : 0; }

// The offset vector of the tool: the tool offset with the pivot distance, turned to the
// spindle direction of the head attachment in use and with the attachment's own offset.
[[gnu::always_inline]] inline void tool_vector(double* v) {
  v[0] = rmtdat.tool_offset[0];
  v[1] = rmtdat.tool_offset[1];
  v[2] = rmtdat.tool_offset[2] + M(44);
  if (const int32_t n = head_attachment(); n != 0) {
    invtax(v, I(2160 + n), 1.0);
    v[0] += R(1257);
    v[1] += R(1258);
    v[2] += R(1259);
  }
}

// The B axis inclined to the C axis (a B head about Y as the 4th axis carried by a C head
// about Z as the 5th). An inclination whose sine is zero divides by zero in the angle
// solution: such a head is taken as not inclined (report gives message 8 for it).
bool inclined_head_angle(double& phi, bool report);
inline bool inclined_head(double& phi, bool report) {
  // (the 5th axis a head first: most machines have it a table)
  if (I(5) != 2 || I(4) != 2 || I(3) != 3 || I(2) != 2 || !L(698)) return false;
  return inclined_head_angle(phi, report);
}
bool inclined_head_angle(double& phi, bool report) {
  phi = R(1193) * kRadians;
  const double s = std::sin(phi);
  if (s * s > kDivisorTolerance) return true;
  if (report) block_sink().message(8, 0);
  return false;
}

// d = Rz(r1) Rm(r2) c: the offset between the axis centres of the inclined head, Rm the
// rotation about m = (cos phi, 0, sin phi).
void inclined_offset(double r1, double r2, double phi, const double* c, double* d) {
  const double m[3] = {std::cos(phi), 0.0, std::sin(phi)};
  const double z[3] = {0.0, 0.0, 1.0};
  double rm[9], rz[9], e[3];
  h923(m, r2, rm);
  h923(z, r1, rz);
  h100(c, rm, e);
  h100(e, rz, d);
}

// The machine angle less the offset of the last multi-axis conversion: the frame in which
// the solutions are compared.
double previous_angle(int a) { return rmtdat.prev_machine_point[3 + a] - rmtdat.conversion_offset[a]; }

}  // namespace

void maxone(double& x) {
  if (x <= -1.0) x = -1.0;
  else if (x >= 1.0) x = 1.0;
}

namespace {
// One rotary axis of the type and plane given applied to a point and an offset vector by the
// angle of cosine c and sine s.
[[gnu::always_inline]] inline void rotary_axis(int32_t type, int32_t plane, const double* p, const double* v,
                                               double c, double s, double* pout, double* vout) {
  const bool table = type == 0 || type == 1, head = type == 2 || type == 3;
  if (table) turn_point(p, pout, c, s, plane);
  else turn_point(p, pout, 1.0, 0.0, 0);  // unchanged
  if (head) turn_point(v, vout, c, s, plane);
  else turn_point(v, vout, 1.0, 0.0, 0);
}

// The cosine and sine of the angle r (radians) of rotary axis a (0 the 4th, 1 the 5th), worked
// out again only when the angle changed. r, w: rottrg.
void axis_trig(int a, double r, double& c, double& s) {
  const uint64_t bits = std::bit_cast<uint64_t>(r);
  if (!rottrg.known[a] || rottrg.radians[a] != bits) {
    rottrg.cosine[a] = std::cos(r);
    rottrg.sine[a] = std::sin(r);
    rottrg.radians[a] = bits;
    rottrg.known[a] = true;
  }
  c = rottrg.cosine[a];
  s = rottrg.sine[a];
}
}  // namespace

rottrg_area rottrg;

void rotpt4(const double* p, const double* v, double a, double* pout, double* vout) {
  rotary_axis(I(4), I(2), p, v, std::cos(a), std::sin(a), pout, vout);
}

void rotpt5(const double* p, const double* v, double a, double* pout, double* vout) {
  rotary_axis(I(5), I(3), p, v, std::cos(a), std::sin(a), pout, vout);
}

namespace {
// cvpt5 to its step 5, inline in the conversion of every point: the angles of the two
// solutions as the tool axis gives them, not yet rounded.
[[gnu::always_inline]] inline void tool_axis_angles(const double* p, double ang[2][2]) {
  const double i = p[3], j = p[4], k = p[5];
  // 1. The 5th angle where the tool axis leaves it open (worked out, with its sine and
  // cosine, only then).
  double s5 = 0.0, c5 = 1.0;
  bool fifth_given = false;
  // 2. The 4th angle and, where the tool axis gives it, the 5th.
  double s4 = 0.0, c4 = 1.0;
  auto fifth_over = [&](double sn, double cs, double divisor) {
    if (std::fabs(divisor) > kDivisorTolerance) {
      s5 = sn / divisor;
      c5 = cs / divisor;
      fifth_given = true;
    }
  };
  // Where the tool axis gives the sine (the cosine) of the 4th angle, the other is the
  // positive root.
  auto sine_given = [&](double sn) {
    s4 = sn;
    maxone(s4);
    c4 = std::sqrt(1.0 - s4 * s4);
  };
  auto cosine_given = [&](double cs) {
    c4 = cs;
    maxone(c4);
    s4 = std::sqrt(1.0 - c4 * c4);
  };
  double phi = 0.0;
  const int32_t a4 = I(2), a5 = I(3);
  if (inclined_head(phi, true)) {
    const double cp = std::cos(phi), sp = std::sin(phi);
    cosine_given((k - cp * cp) / (sp * sp));
    double beta = 0.0;
    arctan(cp * (c4 - 1.0), s4, beta);
    double kk = k;
    maxone(kk);
    const double w = std::sqrt(1.0 - kk * kk);
    fifth_over(-(std::sin(beta) * j + std::cos(beta) * i), std::cos(beta) * j - std::sin(beta) * i, w);
  } else if (a4 >= 0 && a4 <= 3 && a5 >= 0 && a5 <= 3) {
    // The planes of the 4th and 5th axes (one of the pairs below; any other gives no angle).
    switch (a4 * 4 + a5) {
      case 1 * 4 + 0:
        s4 = -j;
        c4 = k;
        break;
      case 2 * 4 + 0:
        s4 = i;
        c4 = k;
        break;
      case 3 * 4 + 0:
        if (I(1300) != 0) {
          s4 = j;
          c4 = i;
        } else {
          s4 = i;
          c4 = -j;
        }
        break;
      case 1 * 4 + 2:
        sine_given(-j);
        fifth_over(i, k, c4);
        break;
      case 1 * 4 + 3:
        cosine_given(k);
        fifth_over(-i, j, s4);
        s4 = -s4;
        break;
      case 2 * 4 + 1:
        sine_given(i);
        fifth_over(-j, k, c4);
        break;
      case 2 * 4 + 3:
        cosine_given(k);
        fifth_over(j, i, s4);
        break;
      case 3 * 4 + 1:
        cosine_given(i);
        fifth_over(j, k, s4);
        break;
      case 3 * 4 + 2:
        sine_given(j);
        fifth_over(i, k, c4);
        break;
      default:
        break;
    }
  }
  if (!fifth_given) {
    // The ROTATE target, else the angle before locking, else the previous one.
    double fallback;
    if (lmtdat.rotate_flags[1]) fallback = rmtdat.rotate_angle[1];
    else if (L(816)) fallback = rmtdat.unrounded_machine_point[4] - rmtdat.conversion_offset[1] - R(1093);
    else fallback = rmtdat.prev_machine_point[4] - rmtdat.conversion_offset[1] - R(1093);
    s5 = std::sin(fallback * kRadians);
    c5 = std::cos(fallback * kRadians);
    if (L(571)) s5 = -s5;
  }
  // 3. Axes counted the other way.
  if (L(570)) s4 = -s4;
  if (L(571)) s5 = -s5;
  // 4., 5. The two solutions.
  double fifth = 0.0, fifth_opposite = 0.0;
  plane_angle::of_opposites(s5, c5, fifth, fifth_opposite);
  ang[1][0] = fifth * kDegrees;
  if (a5 == 0) {
    ang[0][0] = angle_of(s4, c4);
    ang[0][1] = ang[1][1] = 0.0;
  } else {
    // The other solution turns the 4th axis the other way round the tool axis: where the
    // tool axis gives the cosine of the 4th angle (the 5th about Z, and the 4th about Z
    // with the 5th about X) its sine changes sign, otherwise its cosine.
    double fourth = 0.0, fourth_other = 0.0;
    plane_angle::of_mirrors(s4, c4, a5 == 3 || (a4 == 3 && a5 == 1), fourth, fourth_other);
    ang[0][0] = fourth * kDegrees;
    ang[0][1] = fourth_other * kDegrees;
    ang[1][1] = fifth_opposite * kDegrees;
  }
}

// cvpt5's step 6, inline in the conversion of every point: the angles of tool_axis_angles
// rounded to the axis resolution, and their travel codes.
[[gnu::always_inline]] inline void rounded_codes(double ang[2][2], int32_t nviol[2], int32_t viol[2][2]) {
  const int32_t a5 = I(3);
  // 6. Rounding to the axis resolution and the travel codes.
  // Solution by solution, the 4th axis before the 5th; with one rotary axis only the 4th
  // angle of the first.
  // (the second solution's angles with the rounding of each axis still ready from the
  // first's: only the arithmetic of limrot comes between)
  auto rounded_code = [&](int a, int sol) __attribute__((always_inline)) {
    const int32_t s = a + 1;
    ang[a][sol] = sol == 0 ? rotary::round_angle(ang[a][sol], s) : rotary::round_ready(ang[a][sol], s);
    int32_t code = 0;
    limrot(ang360(ang[a][sol] + R(1092 + a) + rmtdat.rotary_offset[a]), a + 1, code);
    return code;
  };
  viol[0][0] = rounded_code(0, 0);
  if (a5 == 0) {
    viol[0][1] = viol[1][0] = viol[1][1] = 0;
    nviol[0] = viol[0][0];
    nviol[1] = 0;
    return;
  }
  viol[0][1] = rounded_code(1, 0);
  viol[1][0] = rounded_code(0, 1);
  viol[1][1] = rounded_code(1, 1);
  nviol[0] = viol[0][0] + viol[0][1];
  nviol[1] = viol[1][0] + viol[1][1];
}

// The angles of axis k + 1 (0 the 4th, 1 the 5th) whose travel code is 0 however they round:
// those whose v = u + R(1092 + k) + the rotary offset lies within lo to hi, e the farthest the
// rounding and the additions after it move the angle (angrnd.reach, with offsets of a turn
// at the most). Such a v lies so far within 0 to 359.9 that ang360 leaves it as it is,
// rounded or not, and so far within the limits that limrot finds the rounded angle a step
// inside both of them. None (lo above hi, or not a number) where the rounding does not keep
// angles near, the step is 0 or beyond a turn, or an offset is beyond a turn (then the sums
// stay small enough for their own rounding to lie far below 1e-9).
struct SureBand {
  double e, lo, hi;
};
SureBand band_of(double max, double min, double step, double shift, double offset, double e) {
  SureBand b{e, 1.0, 0.0};
  if (max <= min) min -= 360.0;
  step = std::fabs(step);
  if (!(e > 0.0 && step >= 1e-10 && step <= 360.0 && std::fabs(shift) <= 360.0 && std::fabs(offset) <= 360.0))
    return b;
  const double lo = min + step + e, hi = max - step - e;
  b.lo = lo <= 2.0 * e ? 2.0 * e : lo;
  b.hi = hi >= 359.9 - 2.0 * e ? 359.9 - 2.0 * e : hi;
  return b;
}
// The bands of both axes as last worked out, with what they were worked out from, bit for
// bit: the limits R(9) to R(12), the resolutions R(16), R(17), the offsets R(1092), R(1093)
// and rotary_offset, and the reach of the rounding of each axis (never the bits 1 they start
// from, a reach being 0 or above 1e-9). Each group lies in one run of memory, so that
// comparing them takes a few wide loads.
struct SureBandKept {
  uint64_t limits[4], steps[2], shifts[2], offsets[2], reaches[2];
  SureBand band[2];
};
SureBandKept sure_bands = {{1, 1, 1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {{0.0, 1.0, 0.0}, {0.0, 1.0, 0.0}}};
// The bits of n values at v (n even) that differ from those kept, or-ed two by two.
typedef uint64_t BitPair __attribute__((vector_size(16)));
template <int N>
[[gnu::always_inline]] inline BitPair differ(const double* v, const uint64_t* kept) {
  static_assert(N % 2 == 0);
  BitPair d = {0, 0};
  for (int k = 0; k < N; k += 2) {
    BitPair a, b;
    std::memcpy(&a, v + k, sizeof a);
    std::memcpy(&b, kept + k, sizeof b);
    d |= a ^ b;
  }
  return d;
}
// The band of axis k + 1 worked out and kept with what it is worked out from.
void keep_sure_band(int k) {
  SureBandKept& b = sure_bands;
  const int32_t s = k + 1;
  b.limits[2 * k] = std::bit_cast<uint64_t>(R(7 + 2 * s));
  b.limits[2 * k + 1] = std::bit_cast<uint64_t>(R(8 + 2 * s));
  b.steps[k] = std::bit_cast<uint64_t>(R(15 + s));
  b.shifts[k] = std::bit_cast<uint64_t>(R(1092 + k));
  b.offsets[k] = std::bit_cast<uint64_t>(rmtdat.rotary_offset[k]);
  b.reaches[k] = std::bit_cast<uint64_t>(angrnd.reach[k]);
  b.band[k] = band_of(R(7 + 2 * s), R(8 + 2 * s), R(15 + s), R(1092 + k), rmtdat.rotary_offset[k], angrnd.reach[k]);
}
// The items of axis k + 1 are those its band was worked out from, bit for bit.
bool sure_band_kept(int k) {
  const SureBandKept& b = sure_bands;
  const int32_t s = k + 1;
  return std::bit_cast<uint64_t>(R(7 + 2 * s)) == b.limits[2 * k] &&
         std::bit_cast<uint64_t>(R(8 + 2 * s)) == b.limits[2 * k + 1] &&
         std::bit_cast<uint64_t>(R(15 + s)) == b.steps[k] && std::bit_cast<uint64_t>(R(1092 + k)) == b.shifts[k] &&
         std::bit_cast<uint64_t>(rmtdat.rotary_offset[k]) == b.offsets[k] &&
         std::bit_cast<uint64_t>(angrnd.reach[k]) == b.reaches[k];
}
// The rounding of the 5th axis made ready and the bands kept, the axes taken one after the
// other: the band of the 4th worked out (where its items changed) before the rounding of the
// 5th is set, then the band of the 5th.
[[gnu::noinline]] void keep_sure_bands() {
  if (!sure_band_kept(0)) keep_sure_band(0);
  rotary::rounding_ready(2);
  if (!sure_band_kept(1)) keep_sure_band(1);
}
// The bands of both axes, the rounding of both made ready.
[[gnu::always_inline]] inline const SureBand* sure_band_pair() {
  rotary::rounding_ready(1);
  const SureBandKept& b = sure_bands;
  // All the items but the reach of the 5th axis' rounding, which its setting may change.
  const BitPair d = differ<4>(&R(9), b.limits) | differ<2>(&R(16), b.steps) | differ<2>(&R(1092), b.shifts) |
                    differ<2>(rmtdat.rotary_offset, b.offsets);
  if ((d[0] | d[1] | (std::bit_cast<uint64_t>(angrnd.reach[0]) ^ b.reaches[0])) != 0) [[unlikely]] {
    keep_sure_bands();
  } else {
    // The band of the 4th axis stands: the rounding of the 5th, and its reach.
    rotary::rounding_ready(2);
    if (std::bit_cast<uint64_t>(angrnd.reach[1]) != b.reaches[1]) [[unlikely]]
      keep_sure_band(1);
  }
#ifdef VNRX_CHECK_TRACKING
  for (int k = 0; k < 2; ++k) {
    const int32_t s = k + 1;
    const SureBand fresh =
        band_of(R(7 + 2 * s), R(8 + 2 * s), R(15 + s), R(1092 + k), rmtdat.rotary_offset[k], angrnd.reach[k]);
    const SureBand& kept = b.band[k];
    if (std::memcmp(&fresh.lo, &kept.lo, sizeof kept.lo) != 0 ||
        std::memcmp(&fresh.hi, &kept.hi, sizeof kept.hi) != 0 || fresh.e != kept.e) {
      std::fprintf(stderr, "cnvpt5: the band of axis %d kept as %.17g..%.17g is %.17g..%.17g\n", s, kept.lo,
                   kept.hi, fresh.lo, fresh.hi);
      std::abort();
    }
  }
#endif
  return b.band;
}
// The two solutions' angles of one axis, side by side, and whether each lies in a band.
typedef double AnglePair __attribute__((vector_size(16)));
typedef int64_t InPair __attribute__((vector_size(16)));

// cnvert, inline in the conversion of every point.
// a4, a5: the angles of the solution.
[[gnu::always_inline]] inline void solution_point(const double* p, double a4, double a5, double* q) {
  q[3] = a4;
  q[4] = a5;
  double r1 = q[3] * kRadians, r2 = q[4] * kRadians;
  if (L(570)) r1 = -r1;
  if (!head_type(I(4))) r1 = -r1;
  if (L(571)) r2 = -r2;
  if (!head_type(I(5))) r2 = -r2;
  double v[3];
  tool_vector(v);
  const double centres[3] = {M(25), M(26), M(27)};
  double w[3], d[3];
  double phi = 0.0;
  if (inclined_head(phi, false)) {
    vmov3(p, w);
    double e[3];
    inclined_offset(r1, r2, phi, centres, e);
    for (int c = 0; c < 3; ++c) d[c] = v[2] * p[3 + c] + e[c];
  } else {
    // As rotpt4 and rotpt5 turn them.
    double c1, s1, c2, s2;
    axis_trig(0, r1, c1, s1);
    axis_trig(1, r2, c2, s2);
    double a[3], b[3];
    if (!(I(2) == 3 || I(4) == 2 || I(5) == 2)) {
      // The 5th axis first.
      rotary_axis(I(5), I(3), p, v, c2, s2, a, b);
      for (int c = 0; c < 3; ++c) a[c] += centres[c];
      rotary_axis(I(4), I(2), a, b, c1, s1, w, d);
    } else {
      rotary_axis(I(4), I(2), p, v, c1, s1, a, b);
      for (int c = 0; c < 3; ++c) b[c] += centres[c];
      rotary_axis(I(5), I(3), a, b, c2, s2, w, d);
    }
  }
  // The pivot distance applied along the spindle only where the head stands inclined.
  if (I(2158) == 1 && I(4) == 2 && q[3] != 0.0 && q[3] != 90.0) {
    double a[3];
    rotpt(rmtdat.tool_offset, a, r1, I(2));
    rotpt(a, a, r2, I(3));
    d[2] = a[2] + M(44);
  }
  for (int c = 0; c < 3; ++c) q[c] = w[c] + d[c];
  q[3] += R(1092);
  q[4] += R(1093);
}
}  // namespace

void cvpt5(const double* p, double ang[2][2], int32_t nviol[2], int32_t viol[2][2]) {
  tool_axis_angles(p, ang);
  rounded_codes(ang, nviol, viol);
}

namespace {
// The distance rule: how far each solution turns the axes from the previous angles (d4, d5,
// and their sum), angles with the offsets R(1092), R(1093).
struct Distances {
  double d4[2], d5[2], sum[2];  // all three set by solution_distances
};
[[gnu::always_inline]] inline void solution_distances(const double (&angles)[2][2], Distances& t) {
  double ref4 = ang360(previous_angle(0)), ref5 = ang360(previous_angle(1));
  if (lmtdat.rotate_flags[0]) ref4 = rmtdat.rotate_angle[0];
  if (lmtdat.rotate_flags[1]) ref5 = rmtdat.rotate_angle[1];
  for (int sol = 0; sol < 2; ++sol) {
    t.d4[sol] = folded(angles[0][sol] - ref4);
    t.d5[sol] = folded(angles[1][sol] - ref5);
    if (lmtdat.rotate_flags[0] && !lmtdat.rotate_flags[1]) t.d5[sol] = 0.0;
    if (lmtdat.rotate_flags[1] && !lmtdat.rotate_flags[0]) t.d4[sol] = 0.0;
    t.sum[sol] = t.d4[sol] + t.d5[sol];
  }
}

#ifdef VNRX_CHECK_TRACKING
// The check build: a solution chosen without rounding both must be the one the rounded
// angles, their travel codes and their distances choose. given: the angles as the tool axis
// gives them.
void check_sure_choice(const double (&given)[2][2], int32_t chosen) {
  double full[2][2] = {{given[0][0], given[0][1]}, {given[1][0], given[1][1]}};
  int32_t nviol[2], viol[2][2];
  rounded_codes(full, nviol, viol);
  for (int sol = 0; sol < 2; ++sol) {
    full[0][sol] += R(1092);
    full[1][sol] += R(1093);
  }
  Distances t;
  solution_distances(full, t);
  const double* sum = t.sum;
  const int32_t full_choice = sum[1] < sum[0] ? 2 : 1;
  if (nviol[0] != 0 || nviol[1] != 0 || std::fabs(sum[0] - sum[1]) <= kPlaneTolerance || full_choice != chosen) {
    std::fprintf(stderr,
                 "cnvpt5: solution %d chosen for certain, but rounded the codes are %d %d and the distances "
                 "%.17g %.17g\n",
                 chosen, nviol[0], nviol[1], sum[0], sum[1]);
    std::abort();
  }
}
#endif

// The solution in use set: turned round where ROTATE asks for the other one.
inline void after_choice(int32_t sol) {
  if (lmtdat.rotate_flags[2]) sol = 3 - sol;
  I(1636) = sol;
  L(819) = 0;
}

// 5. as the distance rule decides it, without rounding the solution not chosen nor working
// out the travel codes: where the angles of both solutions have the code 0 however they
// round, and their distances as the tool axis gives the angles differ by more than the
// tolerance and the most rounding can change that difference by: a distance moves by no
// more than its angle (e of the axis), and by 1e-8 more where ang360 leaves an angle just
// below 0 as it is. Not where ROTATE turns the choice round to the solution not chosen.
// The solution (1, 2) so chosen, else 0.
[[gnu::always_inline]] inline int32_t sure_solution(const double (&ang)[2][2]) {
  if (I(3) == 0 || lmtdat.rotate_flags[2]) return 0;
  const SureBand* bands = sure_band_pair();
  const SureBand &b4 = bands[0], &b5 = bands[1];
  // Each angle u of axis k + 1 in its band: v = u + R(1092 + k) + the rotary offset, both
  // solutions of an axis at once (each lane as the sum of its own angle; not a number lies in
  // none), the 4th axis before the 5th, which is not looked at where the 4th is not in its
  // band.
  AnglePair u4, u5;
  std::memcpy(&u4, ang[0], sizeof u4);
  const AnglePair g4 = u4 + R(1092), v4 = g4 + rmtdat.rotary_offset[0];
  const InPair in4 = (v4 >= b4.lo) & (v4 <= b4.hi);
  if ((in4[0] & in4[1]) == 0) return 0;
  std::memcpy(&u5, ang[1], sizeof u5);
  const AnglePair g5 = u5 + R(1093), v5 = g5 + rmtdat.rotary_offset[1];
  const InPair in5 = (v5 >= b5.lo) & (v5 <= b5.hi);
  if ((in5[0] & in5[1]) == 0) return 0;
  const double given[2][2] = {{g4[0], g4[1]}, {g5[0], g5[1]}};
  Distances t;
  solution_distances(given, t);
  const double margin = kPlaneTolerance + 2.0 * (b4.e + b5.e) + 1e-7;
  int32_t sure = 0;
  if (t.sum[1] - t.sum[0] > margin) sure = 1;
  else if (t.sum[0] - t.sum[1] > margin) sure = 2;
#ifdef VNRX_CHECK_TRACKING
  if (sure != 0) check_sure_choice(ang, sure);
#endif
  return sure;
}

// The choice between the solutions by their travel codes and distances, both rounded (with
// the offsets R(1092), R(1093) on return), where the distance rule alone does not decide it
// for certain; rejected the solution kept as the one not in use.
[[gnu::noinline]] void choose_by_codes(const double* p, double (&ang)[2][2], int32_t& flag, int32_t& rejected) {
  int32_t nviol[2], viol[2][2];
  // The previous rotary positions are kept: the tool axis and the angles of the point are
  // those of the previous point.
  auto keep_previous = [&](bool both) {
    for (int c = 3; c < 6; ++c) rmtdat.cl_point[c] = rmtdat.prev_cl_point[c];
    for (int a = 0; a < (both ? 2 : 1); ++a) {
      rmtdat.machine_point[3 + a] = rmtdat.prev_machine_point[3 + a];
      rmtdat.rotate_angle[a] = rmtdat.prev_machine_point[3 + a];
      ang[a][0] = previous_angle(a);
    }
  };
  const double i = p[3], j = p[4], k = p[5];
  auto small = [](double v) { return std::fabs(v) < kPlaneTolerance; };
  Distances t;
  rounded_codes(ang, nviol, viol);
  for (int sol = 0; sol < 2; ++sol) {
    ang[0][sol] += R(1092);
    ang[1][sol] += R(1093);
  }
  if (I(3) == 0) {
    // 2. One rotary axis: the tool axis must lie in its plane.
    I(1636) = 1;
    bool reachable;
    if (I(2) == 1) reachable = small(i) || (small(j) && small(k));
    else if (I(2) == 2) reachable = small(j) || (small(k) && small(i));
    else reachable = small(k) || (small(i) && small(j));
    if (!reachable) {
      block_sink().message(121, 0);
      keep_previous(false);
    }
  } else if (nviol[0] != 0 && nviol[1] != 0) {
    // 3. Both solutions outside the travel.
    if (L(816)) {
      solution_distances(ang, t);
      const int32_t sol = t.sum[1] < t.sum[0] ? 2 : 1;
      imtdat.solution_chosen = sol;
      after_choice(sol);
    } else {
      int32_t sol = 0;
      bool fifth = false;
      if (I(1300) != 0) {
        if (viol[0][0] == 0) { sol = 1; fifth = true; }
        else if (viol[1][0] == 0) { sol = 2; fifth = true; }
        else if (viol[0][1] == 0) sol = 1;
        else if (viol[1][1] == 0) sol = 2;
      }
      if (sol != 0) {
        // A production centre constrains the other axis at the middle of its travel.
        block_sink().message(fifth ? 117 : 116, 0);
        I(2171) = fifth ? I(3) : I(2);
        I(2172) = I(2171) + 3;
        R(1240) = fifth ? (R(11) + R(12)) / 2.0 : (R(9) + R(10)) / 2.0;
        I(1636) = sol;
        flag = 1;
      } else {
        block_sink().message(39, 0);
        keep_previous(true);
        I(1636) = 1;
      }
    }
  } else if (nviol[0] != 0 || nviol[1] != 0) {
    // 4. Exactly one solution within the travel; the other is kept as the rejected one.
    I(1636) = nviol[0] == 0 ? 1 : 2;
    rejected = 3 - I(1636);
    L(819) = 1;
    L(820) = 1;
  } else {
    // 5. Both within the travel.
    solution_distances(ang, t);
    int32_t sol;
    if (std::fabs(t.sum[0] - t.sum[1]) <= kPlaneTolerance) {
      sol = 0;
      if (L(816) && I(2172) >= 4 && I(2172) <= 6) {
        const int a = I(2) == I(2171) ? 0 : I(3) == I(2171) ? 1 : -1;
        if (a >= 0) {
          if (ang[a][0] == R(1240)) sol = 1;
          else if (ang[a][1] == R(1240)) sol = 2;
        }
      }
      if (sol == 0) {
        if (small(t.d5[0])) sol = imtdat.solution_chosen = 1;
        else if (small(t.d5[1])) sol = imtdat.solution_chosen = 2;
        else if (small(t.d4[0])) sol = imtdat.solution_chosen = 1;
        else if (small(t.d4[1])) sol = imtdat.solution_chosen = 2;
        else if (ang[0][0] == 0.0 || ang[1][0] == 0.0) sol = 1;
        else if (imtdat.solution_chosen != 1 && imtdat.solution_chosen != 2) sol = 2;
        else sol = imtdat.solution_chosen;
      }
    } else {
      sol = t.sum[1] < t.sum[0] ? 2 : 1;
      imtdat.solution_chosen = sol;
    }
    after_choice(sol);
  }
}
}  // namespace

void cnvpt5(const double* p, double* q, int32_t& flag) {
  flag = 0;
  L(820) = 0;
  double ang[2][2];
  tool_axis_angles(p, ang);
  int32_t rejected = 0;
  if (const int32_t sure = sure_solution(ang); sure != 0) {
    // The solution in use is the one chosen (ROTATE does not turn it round here) and none
    // is rejected.
    const int c = sure - 1;
    const double a4 = rotary::round_ready(ang[0][c], 1) + R(1092);
    const double a5 = rotary::round_ready(ang[1][c], 2) + R(1093);
    imtdat.solution_chosen = sure;
    after_choice(sure);
    // 6. The machine point of the solution in use.
    solution_point(p, a4 - R(1092), a5 - R(1093), q);
    return;
  }
  choose_by_codes(p, ang, flag, rejected);
  // 6. The machine point of the solution in use, and of the rejected one.
  for (int sol = 0; sol < 2; ++sol) {
    ang[0][sol] -= R(1092);
    ang[1][sol] -= R(1093);
  }
  if (L(820)) cnvert(p, ang, rejected, &R(1241));
  cnvert(p, ang, I(1636), q);
}

void cnvert(const double* p, const double ang[2][2], int32_t k, double* q) {
  const int sol = k == 2 ? 1 : 0;
  solution_point(p, ang[0][sol], ang[1][sol], q);
}

void lokpos(double* q, int32_t& code) {
  code = 0;
  double v[3] = {q[0] - M(7), q[1] - M(8), q[2] - M(9)};
  double angles[2] = {q[3], q[4]};
  if (I(2171) == 0 && I(2172) > 3) I(2171) = I(2172) - 3;
  // A plane not named (the set-up leaves a marker there) is the plane of the locked axis.
  int32_t plane = I(2171);
  if ((plane < 1 || plane > 3) && I(2172) > 3) plane = I(2172) - 3;
  const int a = I(2) == plane ? 0 : I(3) == plane ? 1 : -1;
  if (plane < 1 || plane > 3 || a < 0) {
    // The lock names a plane in which no rotary axis turns: it cannot be applied.
    block_sink().message(125, 0);
    return;
  }
  // The coordinates of the plane: (y, z) about X, (z, x) about Y, (x, y) about Z.
  const int first = plane == 1 ? 1 : plane == 2 ? 2 : 0;
  const int second = plane == 1 ? 2 : plane == 2 ? 0 : 1;
  if (I(2172) == plane + 3) {
    // The locked axis turns from its angle to the locked one, the point turning with it in
    // the sense the conversion turns it (a table the other way from a head).
    double r = (R(1240) - angles[a]) * kRadians;
    if (L(570 + a)) r = -r;
    if (!head_type(I(4 + a))) r = -r;
    rotpt(v, v, r, plane);
    angles[a] = R(1240);
  } else if (I(2172) == first + 1 || I(2172) == second + 1) {
    const double c1 = v[first], c2 = v[second];
    const double r = rndf(std::sqrt(c1 * c1 + c2 * c2), M(41), 0);
    const double theta = angle_of(c2, c1);
    double locked = R(1240);
    if (locked * locked > r * r) locked = locked < 0.0 ? -r : r;
    const double f = std::sqrt(std::fmax(r * r - locked * locked, 0.0));
    const bool first_locked = I(2172) == first + 1;
    const int free_axis = first_locked ? second : first;
    double cand[2][2], angle[2];
    for (int n = 0; n < 2; ++n) {
      const double free_value = n == 0 ? f : -f;
      cand[n][0] = first_locked ? locked : free_value;
      cand[n][1] = first_locked ? free_value : locked;
      angle[n] = theta - angle_of(cand[n][1], cand[n][0]);
    }
    // The candidate whose free coordinate stays where the axis stood, else the one nearer
    // the angle before locking.
    const double stood = rndf(rmtdat.prev_machine_point[free_axis] - M(7 + free_axis), M(41), 0);
    auto free_at = [&](int n) {
      return rndf(first_locked ? cand[n][1] : cand[n][0], M(41), 0) == stood;
    };
    int n;
    if (free_at(0)) n = 0;
    else if (free_at(1)) n = 1;
    else n = std::fabs(angle[1] - angles[a]) < std::fabs(angle[0] - angles[a]) ? 1 : 0;
    v[first] = cand[n][0];
    v[second] = cand[n][1];
    angles[a] = angle[n];
  }
  limrot(angles[a], a + 1, code);
  q[0] = v[0] + M(7);
  q[1] = v[1] + M(8);
  q[2] = v[2] + M(9);
  q[3] = angles[0];
  q[4] = angles[1];
}

void cnvpol(const double* p, double* q) {
  const double x = p[0], y = p[1], z = p[2];
  double r = std::sqrt(x * x + y * y);
  double angle = angle_of(y, x);
  if (L(570)) angle = -angle;
  angle = ang360(angle);
  const double previous = rmtdat.prev_machine_point[3];
  if (r < M(41)) angle = previous;
  // The side of the radius: the closer position (by the travel of X and of the angle), or
  // always the negative side.
  bool flip = false;
  if (I(1387) == 3 && r > 0.0) {
    flip = true;
  } else if (I(1387) == 1) {
    const double px = rmtdat.prev_machine_point[0];
    const double a1 = folded(angle - previous), a2 = folded(angle + 180.0 - previous);
    const double e1 = std::fabs(px - r), e2 = std::fabs(px + r);
    const double cost1 = e1 + (e1 + px) * a1 * 3.141592653589793 / 360.0;
    const double cost2 = e2 + (e2 + px) * a2 * 3.141592653589793 / 360.0;
    flip = cost2 < cost1;
  }
  if (flip) {
    r = -r;
    angle = ang360(angle + 180.0);
  }
  // The tool may cross the centre line: a point opposite the previous angle keeps it.
  if (lmtdat.rotary_conversion[2] && folded(angle_of(-y, -x) - previous) <= 0.1) {
    r = -r;
    angle = previous;
  }
  if (lmtdat.rotate_flags[0] && I(1387) == 1 && angle != rmtdat.rotate_angle[0])
    angle = ang360(rmtdat.rotate_angle[0]);
  lmtdat.rotate_flags[0] = 0;
  q[0] = r;
  q[1] = 0.0;
  q[2] = z;
  q[3] = angle;
  q[4] = 0.0;
}

void ph020(double* p, const double* u, double r, const double* c) {
  double pc[3];
  vsub3(p, c, pc);
  double b = 0.0, e = 0.0;
  vdot3(pc, u, b);
  b *= 2.0;
  vdot3(pc, pc, e);
  e -= r * r;
  // A line that misses the sphere (a point outside it) goes to its nearest point instead.
  const double discriminant = b * b - 4.0 * e;
  const double s = discriminant > 0.0 ? std::sqrt(discriminant) : 0.0;
  const double t = b > 0.0 ? -2.0 * e / (b + s) : (s - b) / 2.0;
  for (int k = 0; k < 3; ++k) p[k] += t * u[k];
}

void cnvbk5(const double* t, const double* off, const int32_t* ax, const double* cc, double* p,
            const int32_t* rev) {
  // ax points at I(2)..I(5): read at each use, since the head attachment remaps the planes.
  double r[2];
  for (int k = 0; k < 2; ++k) {
    r[k] = (t[3 + k] - R(1092 + k)) * kRadians;
    if (rev[k]) r[k] = -r[k];
  }
  const double r1 = r[0], r2 = r[1];
  double phi = 0.0;
  const bool inclined = inclined_head(phi, false);
  // 2. The tool axis of the angles.
  double i = 0.0, j = 0.0, k = 1.0;
  if (inclined) {
    const double cp = std::cos(phi), sp = std::sin(phi);
    k = std::cos(r1) * sp * sp + cp * cp;
    maxone(k);
    double gamma = 0.0;
    arctan((std::cos(r1) - 1.0) * cp, std::sin(r1), gamma);
    const double w = std::sqrt(1.0 - k * k);
    i = -w * std::sin(r2 + gamma);
    j = w * std::cos(r2 + gamma);
  } else {
    const bool centre = I(1300) != 0;
    const double s1 = std::sin(r1), c1 = std::cos(r1), s2 = std::sin(r2), c2 = std::cos(r2);
    switch (ax[0] * 10 + ax[1]) {
      case 10: i = 0.0; j = -s1; k = c1; break;
      case 20: i = s1; j = 0.0; k = c1; break;
      case 30: i = centre ? c1 : s1; j = centre ? s1 : -c1; k = 0.0; break;
      case 12: i = s2 * c1; j = -s1; k = c2 * c1; break;
      case 13: i = s2 * s1; j = -c2 * s1; k = c1; break;
      case 21: i = s1; j = -s2 * c1; k = c2 * c1; break;
      case 23: i = c2 * s1; j = s2 * s1; k = c1; break;
      case 31: i = c1; j = s2 * s1; k = c2 * s1; break;
      case 32: i = s2 * c1; j = s1; k = c2 * c1; break;
      default: break;
    }
  }
  p[3] = i;
  p[4] = j;
  p[5] = k;
  // 3. The tool axis of a head attachment.
  const int32_t n = head_attachment();
  if (n != 0) invtax(&p[3], I(2160 + n), -1.0);
  // 4. The order of the axes: A first, then B.
  const bool fifth_first = ax[0] == 3;
  const int32_t plane_a = fifth_first ? ax[1] : ax[0], plane_b = fifth_first ? ax[0] : ax[1];
  const int32_t type_a = fifth_first ? ax[3] : ax[2], type_b = fifth_first ? ax[2] : ax[3];
  const double angle_a = fifth_first ? r2 : r1, angle_b = fifth_first ? r1 : r2;
  // 5. The offset vector.
  double u[3] = {off[0], off[1], off[2] + M(44)};
  if (n != 0) {
    invtax(u, I(2160 + n), 1.0);
    u[0] += R(1257);
    u[1] += R(1258);
    u[2] += R(1259);
  }
  // 6. The offset of the kinematics.
  if (inclined) {
    const int32_t s = I(1079) >= 1 && I(1079) <= 3 ? I(1079) : 3;
    const double scale = u[s - 1];
    double e[3];
    const double centres[3] = {M(25), M(26), M(27)};
    inclined_offset(r1, r2, phi, centres, e);
    for (int c = 0; c < 3; ++c) u[c] = scale * p[3 + c] + e[c];
  } else {
    if (head_type(type_a)) rotpt(u, u, angle_a, plane_a);
    if (head_type(type_b)) rotpt(u, u, angle_b, plane_b);
    for (int c = 1; c <= 3; ++c)
      if (c != I(1079)) u[c - 1] += off[c - 1];
  }
  // 7. The pivot distance along the spindle where a swivelling 4th axis stands inclined.
  if (I(2158) == 1 && t[3] != 0.0 && t[3] != 90.0 && head_type(ax[2])) {
    double a[3];
    rotpt(off, a, r1, ax[0]);
    if (head_type(ax[3])) rotpt(a, a, r2, ax[1]);
    u[2] = a[2] + M(44);
  }
  // 8. to 12. The point relative to the rotary centre.
  vsub3(t, u, u);
  if (!head_type(type_a)) rotpt(u, u, angle_a, plane_a);
  double centre_offset[3];
  if (ax[2] == 2 && ax[3] == 2) {
    rotpt(cc, centre_offset, r1, ax[0]);
  } else {
    vmov3(cc, centre_offset);
  }
  vsub3(u, centre_offset, u);
  if (!head_type(type_b)) rotpt(u, u, angle_b, plane_b);
  vmov3(u, p);
}
