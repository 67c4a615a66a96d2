// The values of a CL record read ahead (rdahed), as the motion routines that look past
// the current record take them: the record as the file holds it, before the reader has
// scaled or checked it.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "include/cl_record.h"
#include "include/machine_data.h"
#include "include/motion_state.h"
#include "post/motion/motion.h"
#include "post/output/output_run.h"
#include "syss/shar/byte_helpers.h"
#include "syss/vn02/vectors.h"

// Record classes (the record's class word divided by 1000).
namespace ahead {
constexpr int32_t kSource = 1;
constexpr int32_t kPost = 2;
constexpr int32_t kCircle = 3;
constexpr int32_t kMotion = 5;
constexpr int32_t kMultiAxis = 9;
constexpr int32_t kFini = 14;
}  // namespace ahead

// A value the CL reader would take as a coordinate (cl_value_in_reach); a subnormal reads
// as 0, as the reader makes it.
inline bool ahead_sound(double& v) {
  if (!cl_value_in_reach(v)) return false;
  if (std::fpclassify(v) == FP_SUBNORMAL) v = 0.0;
  return true;
}

// Values first .. first + n - 1 (0-based) of the record's split values into out, when the
// record has them and each is sound.
inline bool ahead_values(const ClAheadRecord& r, int32_t first, int32_t n, double* out) {
  int32_t count = 0;
  for (int32_t j = 0; j <= r.minor_word_count && j < 64; ++j) count += r.counts[j];
  if (first < 0 || first + n > count || first + n > 64) return false;
  for (int32_t k = 0; k < n; ++k) {
    out[k] = r.values[first + k];
    if (!ahead_sound(out[k])) return false;
  }
  return true;
}

// Items first .. first + n - 1 (1-based) of the record as it was read, each 8 bytes a
// double, when the record has them and each is sound.
inline bool ahead_items(const ClAheadRecord& r, int32_t first, int32_t n, double* out) {
  if (first < 1 || first + n - 1 > r.item_count || 4 + 2 * (first + n - 1) > 256) return false;
  for (int32_t k = 0; k < n; ++k) {
    std::memcpy(&out[k], r.record + 4 + 2 * (first - 1 + k), sizeof(double));
    if (!ahead_sound(out[k])) return false;
  }
  return true;
}

// A MULTAX record read ahead switches the multi-axis mode of the look-ahead (a record
// without an item leaves it as it is).
inline void ahead_multi_axis(const ClAheadRecord& r, int32_t& multi_axis) {
  const int32_t flag = r.item_count >= 1 ? r.record[5] : -1;
  if (flag == 0 || flag == 1) multi_axis = flag;
}

// A CL point of the look-ahead converted into a machine point, leaving the conversion state
// of the current point (its unrounded machine point and rotary solution) as it was.
inline void convert_ahead(double* p, double* q) {
  double unrounded[5];
  movf(5, rmtdat.unrounded_machine_point, unrounded);
  const int32_t solution = I(1636);
  const int32_t chosen = imtdat.solution_chosen;
  convpt(p, q);
  movf(5, unrounded, rmtdat.unrounded_machine_point);
  I(1636) = solution;
  imtdat.solution_chosen = chosen;
}

// The machine point m of the first point of a motion record read ahead, scaled by the input
// unit factor, with its own tool axis when the points carry one (multi_axis), else the
// current tool axis. False for a record the reader would pass over (no whole first point, a
// value out of reach).
inline bool ahead_first_point(const ClAheadRecord& r, bool multi_axis, double* m) {
  double p[6];
  if (!ahead_values(r, 2, 3, p)) return false;
  if (multi_axis) {
    if (!ahead_values(r, 5, 3, &p[3])) return false;
    int32_t ok = 0;
    untv3(&p[3], ok, &p[3]);
  } else {
    movf(3, &rmtdat.cl_point[3], &p[3]);
  }
  for (int k = 0; k < 3; ++k) p[k] *= rclrdt.length_factor;
  convert_ahead(p, m);
  return true;
}

// The circle of a circle record read ahead: its centre converted into machine coordinates
// (scaled by the input unit factor) and its axis as read. A circle record as the reader
// takes it: subtype 2, items 6 to 8 the centre and 9 to 11 the axis. False for any other
// circle record or a value out of reach.
inline bool ahead_circle(const ClAheadRecord& r, double* centre_m, double* axis) {
  double centre[6];
  if (r.record[3] != 2 || !ahead_items(r, 6, 3, centre) || !ahead_items(r, 9, 3, axis)) return false;
  for (int k = 0; k < 3; ++k) centre[k] *= rclrdt.length_factor;
  movf(3, &rmtdat.cl_point[3], &centre[3]);
  double m[5];
  convert_ahead(centre, m);
  movf(3, m, centre_m);
  return true;
}

// The tangent at the machine position `at` of the circle of a circle record read ahead: the
// unit vector from its converted centre to `at`, crossed with its axis as read.
inline bool ahead_circle_tangent(const ClAheadRecord& r, const double* at, double* tangent) {
  double centre[3], axis[3], radial[3];
  if (!ahead_circle(r, centre, axis)) return false;
  vsub3(at, centre, radial);
  int32_t ok = 0;
  untv3(radial, ok, radial);
  vcrs3(radial, axis, tangent);
  return true;
}

// What reading ahead changes beside the file position: ISO text numbers the statements it
// reads and a MOVARC statement sets the circle state; the record in hand keeps its own.
class AheadGuard {
 public:
  AheadGuard() : cl_(cl_look_ahead()), position_(cl_.getpos()) {
    movf(3, rcircl.unit_axis, unit_axis_);
  }
  ~AheadGuard() {
    cl_.setpos(position_);
    iclrdt.record_number = record_number_;
    icircl.plane = plane_;
    lmtdat.polar_mode = polar_mode_;
    movf(3, unit_axis_, rcircl.unit_axis);
  }
  AheadGuard(const AheadGuard&) = delete;
  AheadGuard& operator=(const AheadGuard&) = delete;
  // The next record ahead; false at the end of the file (FINI, or a record that cannot be
  // read).
  bool next(ClAheadRecord& r) {
    cl_.rdahed(r);
    const int32_t kind = r.record_class();
    return kind != ahead::kFini && kind > 0;
  }

 private:
  ClLookAhead& cl_;
  const int32_t position_;
  const int32_t record_number_ = iclrdt.record_number;
  const int32_t plane_ = icircl.plane;
  const int32_t polar_mode_ = lmtdat.polar_mode;
  double unit_axis_[3];
};
