// Part-to-machine conversion and its inverse: TRANS and ORIGIN, the part coordinate
// rotation, the tool offsets and the centres of the rotary axes, then the rounding to the
// machine resolution; and the small vector helpers of the motion processor.
#include <cmath>

#include "include/machine_data.h"
#include "include/motion_state.h"
#include "include/run_state.h"
#include "post/motion/motion.h"
#include "post/motion/motion_areas.h"
#include "post/motion/rotation.h"
#include "post/output/block_sink.h"
#include "post/output/output.h"
#include "syss/shar/byte_helpers.h"

invtxs_area invtxs;

namespace {

constexpr double kZeroTolerance = 1.0e-10;
constexpr double kQuarterTurn = 1.5707963267948954;

// The part coordinate rotation in force: turning (a lathe, or a production centre in turn
// mode) or milling.
int32_t rotation_code() { return (I(1) == 0 || I(1685) == 2) ? I(8012) : I(1076); }

// The offset the conversion adds when the rotary axes are not driven by the tool axis:
// the tool offset with the pivot distance (turned to the spindle direction of the head
// attachment in use), the head attachment's offset, and the distance from the 4th to the
// 5th axis centre.
[[gnu::always_inline]] inline void fixed_offset(double* v) {
  v[0] = rmtdat.tool_offset[0];
  v[1] = rmtdat.tool_offset[1];
  v[2] = rmtdat.tool_offset[2] + M(44);
  if (I(2173) != 0) {
    if (I(2173) >= 1 && I(2173) <= 6) invtax(v, I(2160 + I(2173)), 1.0);
    v[0] += R(1257);
    v[1] += R(1258);
    v[2] += R(1259);
  }
  v[0] += M(25);
  v[1] += M(26);
  v[2] += M(27);
}

// The tool axis drives the rotary axes: a multi-axis mill with its rotary words in the
// moves, multi-axis points and the tool axis in use.
[[gnu::always_inline]] inline bool multi_axis_conversion() {
  return I(1032) > 7 && I(1426) == 0 && I(895) == 1 && I(2) != 0 && I(1) == 1 && L(587);
}

}  // namespace

namespace {
// part_frame, inline in the conversion of every point.
[[gnu::always_inline]] inline void to_part_frame(const double* p, double* t, bool attachment) {
  t[0] = p[0] + rmtdat.trans[0] - rmtdat.origin[0];
  t[1] = p[1] + rmtdat.trans[1] - rmtdat.origin[1];
  t[2] = p[2] + rmtdat.trans[2] - rmtdat.origin[2];
  t[3] = p[3];
  t[4] = p[4];
  t[5] = p[5];
  // Code 1 (and no code) changes nothing.
  if (const int32_t code = rotation_code(); code >= 2 && code <= 6) invaxs(t, code, 1.0);
  if (attachment && I(2173) >= 1 && I(2173) <= 6) invtax(&t[3], I(2160 + I(2173)), 1.0);
}
}  // namespace

void part_frame(const double* p, double* t, bool attachment) { to_part_frame(p, t, attachment); }

void rotpt(const double* p, double* q, double a, int32_t k) { turn_point(p, q, std::cos(a), std::sin(a), k); }

void invaxs(double* v, int32_t code, double s) {
  if (code < 2 || code > 6) return;  // code 1 (and no code) changes nothing
  const int32_t axis = code == 6 ? 3 : (code == 4 || code == 5) ? 1 : 2;
  const double a = (code == 2 || code == 5 || code == 6) ? -kQuarterTurn * s : kQuarterTurn * s;
  rotpt(v, v, a, axis);
  auto sign_change = [&] {
    if (code == 2) v[3] = -v[3];
    if (code == 4) v[4] = -v[4];
  };
  if (s > 0) sign_change();
  rotpt(&v[3], &v[3], a, axis);
  if (s < 0) sign_change();
}

void invtax(double* v, int32_t code, double s) {
  // The plane codes of the machine data are kept at the first call (invtxs); each call
  // starts from them, so the remapping of one call never builds on that of another.
  if (!invtxs.kept || I(2) != invtxs.left4 || I(3) != invtxs.left5) {
    invtxs.plane4 = I(2);
    invtxs.plane5 = I(3);
    invtxs.kept = true;
  }
  I(2) = invtxs.left4 = invtxs.plane4;
  I(3) = invtxs.left5 = invtxs.plane5;
  if (code < 1 || code > 6) return;
  const double c = code <= 3 ? 1.0 : -1.0;
  const double x = v[0], y = v[1], z = v[2];
  if (code == 3 || code == 6) {  // the spindle along Z
    v[2] = z * s * c;
    return;
  }
  const bool along_x = code == 1 || code == 4;
  if (I(3) == 0) {
    if (I(2) == 3) {
      if (along_x) { v[0] = y * s * c; v[1] = -x * s * c; v[2] = z; }
      else { v[0] = -x * c; v[1] = -y * c; v[2] = z; }
    } else {
      if (along_x) { v[0] = z * s * c; v[1] = y; v[2] = -x * s * c; }
      else { v[0] = x; v[1] = -z * s * c; v[2] = y * s * c; }
    }
    return;
  }
  // With a 5th axis the plane codes follow the spindle direction.
  static constexpr int32_t kAlongX[4] = {0, 3, 2, 1};
  static constexpr int32_t kAlongY[4] = {0, 3, 1, 2};
  const int32_t* remap = along_x ? kAlongX : kAlongY;
  if (along_x) { v[0] = z; v[1] = -y * s * c; v[2] = x * s * c; }
  else { v[0] = -x * s * c; v[1] = z; v[2] = y * s * c; }
  if (I(2) >= 0 && I(2) <= 3) I(2) = remap[I(2)];
  if (I(3) >= 0 && I(3) <= 3) I(3) = remap[I(3)];
  invtxs.left4 = I(2);
  invtxs.left5 = I(3);
}

namespace {
// cnvpt, inline in convpt.
[[gnu::always_inline]] inline void convert_point(const double* p, double* q, int32_t& flag) {
  flag = 0;
  double t[6];
  const bool multi_axis = !lmtdat.polar_mode && multi_axis_conversion();
  to_part_frame(p, t, multi_axis);
  if (lmtdat.polar_mode) {
    double w[5];
    cnvpol(t, w);
    w[3] += R(1092);
    w[4] += R(1093);
    for (int k = 0; k < 5; ++k) t[k] = w[k];
  } else if (multi_axis) {
    double w[5];
    cnvpt5(t, w, flag);
    const double a4 = w[3] + rmtdat.rotary_offset[0], a5 = w[4] + rmtdat.rotary_offset[1];
    if (L(820)) {
      R(1244) += rmtdat.rotary_offset[0];
      R(1245) += rmtdat.rotary_offset[1];
      R(1241) += M(7);
      R(1242) += M(8);
      R(1243) += M(9);
    }
    rmtdat.conversion_offset[0] = rmtdat.rotary_offset[0];
    rmtdat.conversion_offset[1] = rmtdat.rotary_offset[1];
    q[0] = w[0] + M(7);
    q[1] = w[1] + M(8);
    q[2] = w[2] + M(9);
    q[3] = a4;
    q[4] = a5;
    return;
  } else {
    // The rotary axes are not driven by the tool axis: they keep their angles.
    t[3] = rmtdat.machine_point[3];
    t[4] = rmtdat.machine_point[4];
    double v[3];
    fixed_offset(v);
    for (int k = 0; k < 3; ++k) t[k] += v[k];
  }
  q[0] = t[0] + M(7);
  q[1] = t[1] + M(8);
  q[2] = t[2] + M(9);
  q[3] = t[3];
  q[4] = t[4];
}
}  // namespace

void cnvpt(const double* p, double* q, int32_t& flag) { convert_point(p, q, flag); }

void convpt(double* p, double* q) {
  int32_t flag = 0;
  convert_point(p, q, flag);
  // The point before rounding and locking; its coordinates are put there once known to be
  // needed (a lock, or a circle's point, which is not rounded): else the rounded point
  // goes there below, and nothing reads them in between.
  double* unrounded = rmtdat.unrounded_machine_point;
  unrounded[3] = q[3];
  unrounded[4] = q[4];
  auto keep_coordinates = [&] {
    unrounded[0] = q[0];
    unrounded[1] = q[1];
    unrounded[2] = q[2];
  };
  bool locked = false;
  if (L(816) || flag == 1) {
    keep_coordinates();
    locked = true;
    if (imtdat.solution_chosen == I(1636)) imtdat.solution_chosen = 0;
    int32_t code = 0;
    lokpos(q, code);
    if (code != 0) {
      // The locked position is outside the travel: the point is converted as if nothing
      // were locked, and the CL point follows that position.
      block_sink().message(125, 0);
      for (int k = 0; k < 5; ++k) q[k] = rmtdat.unrounded_machine_point[k];
      cnvbck(q, p);
    }
  }
  if (lmtdat.circle) {
    if (!locked) keep_coordinates();
    return;
  }
  // The coordinates at the resolution M(41) as rndf rounds them (its factor 1 / M(41)), a
  // diameter doubled first; the diameters and the factor are the same for every point
  // rounded here.
  const uint32_t diameters = diameter_registers();
  const double res = M(41);
  const bool zero = std::fabs(res) < 1e-10;
  const double a = rndf_factor(res, 0);
  auto round_point = [zero, diameters, a](double* w) __attribute__((always_inline)) {
    if (zero) {
      w[0] = w[1] = w[2] = 0.0;
    } else if (diameters == 0) {
#pragma GCC unroll 3
      for (int k = 0; k < 3; ++k) w[k] = rnd_units(w[k] * a) / a;
    } else {
      for (int k = 0; k < 3; ++k) {
        if ((diameters >> (k + 1)) & 1u) w[k] = rnd_units(2.0 * w[k] * a) / a / 2.0;
        else w[k] = rnd_units(w[k] * a) / a;
      }
    }
  };
  round_point(q);
  // Without a lock the point before locking is the point itself: rounded alike.
  if (locked) round_point(rmtdat.unrounded_machine_point);
  else movf(3, q, rmtdat.unrounded_machine_point);
  if (L(820)) round_point(&R(1241));
}

void cnvxyz(const double* p, double* q) {
  double point[6] = {p[0], p[1], p[2], rmtdat.cl_point[3], rmtdat.cl_point[4], rmtdat.cl_point[5]};
  double machine[5];
  convpt(point, machine);
  q[0] = machine[0];
  q[1] = machine[1];
  q[2] = machine[2];
}

void cnvbck(const double* q, double* p) {
  double t[6] = {q[0] - M(7), q[1] - M(8), q[2] - M(9), q[3], q[4], 1.0};
  if (lmtdat.polar_mode) {
    double a = t[3] - R(1092);
    if (L(570)) a = -a;
    a *= 0.01745329251994328;
    const double r = t[0];
    t[0] = r * std::cos(a);
    t[1] = r * std::sin(a);
    t[3] = 0.0;
    t[4] = 0.0;
    t[5] = 1.0;
  } else if (I(2) != 0 && I(1426) != 1 && I(1) == 1) {
    t[3] -= rmtdat.conversion_offset[0];
    t[4] -= rmtdat.conversion_offset[1];
    const double centres[3] = {M(25), M(26), M(27)};
    const int32_t reverse[2] = {L(570), L(571)};
    double u[6];
    cnvbk5(t, rmtdat.tool_offset, &I(2), centres, u, reverse);
    for (int k = 0; k < 6; ++k) t[k] = u[k];
  } else {
    // The fixed-rotary case: the conversion added the tool offset, the pivot distance and
    // the rotary-centre distance; they are taken off again so that the result converts
    // back to the machine point.
    t[3] = 0.0;
    t[4] = 0.0;
    double v[3];
    fixed_offset(v);
    for (int k = 0; k < 3; ++k) t[k] -= v[k];
  }
  invaxs(t, rotation_code(), -1.0);
  for (int k = 0; k < 3; ++k) t[k] = t[k] - rmtdat.trans[k] + rmtdat.origin[k];
  for (int k = 0; k < 6; ++k) p[k] = t[k];
}

void untv3(const double* vector, int32_t& ok, double* unit) {
  const double x = vector[0], y = vector[1], z = vector[2];
  const double m = std::sqrt(x * x + y * y + z * z);
  if (m > kZeroTolerance) {
    ok = 1;
    unit[0] = x / m;
    unit[1] = y / m;
    unit[2] = z / m;
  } else {
    ok = 0;
    unit[0] = unit[1] = unit[2] = 0.0;
  }
}

void untv2(const double* vector, int32_t& ok, double* unit) {
  const double x = vector[0], y = vector[1];
  const double m = std::sqrt(x * x + y * y);
  if (m > kZeroTolerance) {
    ok = 1;
    unit[0] = x / m;
    unit[1] = y / m;
  } else {
    ok = 0;
    unit[0] = unit[1] = 0.0;
  }
}

void arctan(const double& y, const double& x, double& angle) { angle = plane_angle::of(y, x); }
