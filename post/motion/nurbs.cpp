// NURBS output: the three NURBS words of the CL file, the order (ORDER, 1050), the knots
// (KNOTS, 1051, one or more records) and the control points (1052, one record a point), are
// collected into one curve, checked against each other and written in the NC format I(8015):
// 1 a block sequence with the order and one knot a block after the prefix block
// "G05P10000" and the trailing knots as text blocks, 2 the degree and the knot spans in the
// blocks of the control points (straight moves for an order of 2 or less). Every block goes
// through the motion processor as a motion record of one point.
//
// State: nurbs_curve (motion_areas.h); lppmsc NURBS code requested (code 70 in the motion
// blocks) while a curve is written; the post words' NURBS prefix flag (hwords.high_speed_on),
// which END reads to close the high-speed mode.
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "include/cl_record.h"
#include "include/machine_data.h"
#include "include/motion_state.h"
#include "include/output_state.h"
#include "include/post_words.h"
#include "include/run_state.h"
#include "post/motion/look_ahead.h"
#include "post/motion/motion.h"
#include "post/motion/motion_areas.h"
#include "post/motion/run_flags.h"
#include "post/output/block_sink.h"
#include "post/output/output.h"
#include "syss/console/console.h"
#include "syss/shar/byte_helpers.h"
#include "syss/vn02/number_fields.h"

nurbs_curve_area nurbs_curve;

namespace {

constexpr int32_t kOrder = 1050, kKnots = 1051, kControlPoint = 1052;
constexpr int kOrderWord = 63, kKnotWord = 64;
constexpr int32_t kCodeNurbs = 70, kCodeLinear = 2;

constexpr std::string_view kKnotsBeyond = "**FOUND # OF KNOTS BEYOND 2000-ORDER. IGNORED";
constexpr std::string_view kUndefined = "**ORDER(p), KNOTS(k) UNDEFINED . IGNORED CNTRL PNTS.";
constexpr std::string_view kCountsDiffer = "**CNTRL PNTS(N) NOT = KNOTS(K)+ORDER(p)-2. IGNORED.";
constexpr std::string_view kNoFormat = "**UNIMPLEMENTED OUTPUT FORMAT. ABORTED";
constexpr std::string_view kInvalidWord = "**INVALID MAJOR WORD FOR NURBS. IGNORED.";

nurbs_curve_area& c = nurbs_curve;

// A message of the NURBS output: on the console, with the record number.
void say(std::string_view text) { con::write_list({"REC #", iclrdt.record_number, text, "\n"}); }

// The values of the current record, in statement order, each one the arithmetic can take
// (message 9 names the first that is not).
int32_t value_count() {
  int32_t n = 0;
  for (int32_t j = 0; j <= iclrdt.minor_word_count && j < kClSlots; ++j) n += iclrdt.value_counts[j];
  return std::min(n, kClValues);
}
bool values_usable(int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    if (!cl_value_in_reach(rclrdt.values[i])) {
      block_sink().message(9, 0);
      return false;
    }
  }
  return true;
}

// The curve's counts cleared, the order back to 4.
void clear_curve() {
  c.point_count = 0;
  c.points_expected = 0;
  c.knot_count = 0;
  c.knots_open = 0;
  c.nurbs_order = 4;
  lppmsc.at(runflag::kNurbsCodeRequested) = 0;
}

// Control points a curve of k knots and order p has: k + p - 2, or -1 beyond the table.
int32_t points_for(int32_t k, int32_t p) {
  const int64_t n = static_cast<int64_t>(k) + p - 2;
  return n > kNurbsTable ? -1 : static_cast<int32_t>(std::max<int64_t>(n, 0));
}

// One block of the curve: the point as the motion record of one point.
void curve_block(const double* p) {
  const int32_t per = reals_of_a_point();
  movf(3, p, &rclrdt.values[2]);
  // Points that carry a tool axis keep the one in force.
  if (per == 6) movf(3, &rmtdat.prev_cl_point[3], &rclrdt.values[5]);
  iclrdt.item_count = 2 + per;
  imtdat.point_index = 0;
  pp_motion();
}

void knot_word(double value) {
  xcomon.cur(kKnotWord) = value;
  if (!L(845)) L(kRegisterFlag + kKnotWord) = 1;
}

// The trailing knot text: K and the knot with I(277) decimals, trailing zeros of the
// decimals dropped (the point stays).
void knot_text(double value) {
  char text[40];
  std::fill(std::begin(text), std::end(text), ' ');
  text[0] = 'K';
  const int32_t decimals = I(277);
  xrealc(value, decimals, std::span<char>(text + 1, sizeof text - 1));
  int32_t n = sizeof text;
  while (n > 0 && text[n - 1] == ' ') --n;
  const int32_t point = n - 1 - decimals;
  if (decimals > 0 && point >= 1 && text[point] == '.')
    while (n - 1 > point && text[n - 1] == '0') --n;
  txtout(std::string_view(text, n), n);
}

// Format 1: the start of the curve with the order and the first knot, then the control
// points with one knot a block from the p-th on, then the trailing knots.
void first_format() {
  const int32_t p = c.nurbs_order, n = c.points_expected;
  double start[3];
  movf(3, &rppmsc.at(runflag::kFirstPoint), start);
  xcomon.cur(kOrderWord) = p;
  xcomon.cur(kKnotWord) = c.knots[0];
  curve_block(start);
  for (int32_t i = 1; i <= n; ++i) {
    if (i < p) {
      if (!L(845)) L(kRegisterFlag + kKnotWord) = 1;
    } else {
      knot_word(c.knots[std::min(i - p + 1, kNurbsTable - 1)]);
    }
    curve_block(c.control_points[i - 1]);
  }
  const double last = c.knots[c.knot_count];
  const int32_t texts = L(845) ? 1 : std::max(p, 1);
  for (int32_t k = 0; k < texts; ++k) knot_text(last);
}

// Format 2 above order 2: the degree, and the knot span in each control point's block.
void second_format() {
  const int32_t n = c.points_expected;
  xcomon.cur(kOrderWord) = c.nurbs_order - 1;
  for (int32_t i = 1; i <= n; ++i) {
    const bool span = i > 1 && i <= c.knot_count + 1;
    knot_word(span ? c.knots[i - 1] - c.knots[i - 2] : 0.0);
    curve_block(c.control_points[i - 1]);
  }
}

// Format 2 up to order 2: straight moves, the NURBS code carrying the text of the linear
// code for the while.
void straight_moves() {
  const int t = kCodeText + kCodeNurbs;
  const std::string kept(C_view(t));
  const int32_t kept_length = I(kCodeTextLength + kCodeNurbs);
  C_set(t, C_view(kCodeText + kCodeLinear));
  I(kCodeTextLength + kCodeNurbs) = I(kCodeTextLength + kCodeLinear);
  for (int32_t i = 1; i <= c.points_expected; ++i) curve_block(c.control_points[i - 1]);
  C_set(t, kept);
  I(kCodeTextLength + kCodeNurbs) = kept_length;
}

// The collected curve written in the format I(8015).
void write_curve(int32_t& status) {
  c.point_count = 0;
  const int32_t format = I(8015);
  if (format != 1 && format != 2) {
    say(kNoFormat);
    status = -1;
    clear_curve();
    return;
  }
  if (format == 1 && !hwords.high_speed_on) {
    txtout("G05P10000", 9);
    hwords.high_speed_on = 1;
  }
  c.third_axis_register = spindle_axis_register();
  lppmsc.at(runflag::kNurbsCodeRequested) = 1;
  flgset(kCodeNurbs, 1);
  const bool straight = format == 2 && c.nurbs_order <= 2;
  for (const int r : {1, 2, c.third_axis_register, 24}) L(kRegisterFlag + r) = 1;
  if (!straight) L(kRegisterFlag + kOrderWord) = L(kRegisterFlag + kKnotWord) = 1;
  if (format == 1) first_format();
  else if (straight) straight_moves();
  else second_format();
  clear_curve();
}

// The next statement after the current record: the first record ahead that is not a
// source reference (a file without them gives its statements one after the other).
bool control_point_follows() {
  AheadGuard ahead;
  ClAheadRecord r;
  while (ahead.next(r)) {
    if (r.record_class() == ahead::kSource) continue;
    return r.record_class() == ahead::kPost && r.major_word() == kControlPoint;
  }
  return false;
}

void order() {
  if (value_count() < 1 || !values_usable(1)) return;
  // The fraction dropped, within what the order can hold (the value is a sound number).
  const int32_t p = static_cast<int32_t>(std::clamp(rclrdt.values[0], -2147483648.0, 2147483647.0));
  // An order that would give the knots collected more control points than the table holds.
  if (c.knot_count > 0 && points_for(c.knot_count, p) < 0) {
    say(kCountsDiffer);
    return;
  }
  c.nurbs_order = p;
}

void knots() {
  const int32_t n = value_count();
  if (n < 1 || !values_usable(n)) return;
  if (!c.knots_open) {
    c.knots_open = 1;
    c.knot_count = 0;
  }
  const int64_t limit = std::min<int64_t>(static_cast<int64_t>(kNurbsTable) - c.nurbs_order, kNurbsTable - 1);
  for (int32_t i = 0; i < n; ++i) {
    if (c.knot_count >= limit) {
      say(kKnotsBeyond);
      return;
    }
    c.knots[++c.knot_count] = rclrdt.values[i] * R(1264);
  }
}

void control_point(int32_t& status) {
  c.knots_open = 0;
  if (c.knot_count == 0) {
    say(kUndefined);
    return;
  }
  const int32_t n = value_count();
  if (!values_usable(std::min(n, 3))) return;
  if (c.points_expected == 0) c.points_expected = points_for(c.knot_count, c.nurbs_order);
  if (c.points_expected < 0 || c.point_count >= kNurbsTable) {
    say(kCountsDiffer);
    clear_curve();
    return;
  }
  double* q = c.control_points[c.point_count++];
  for (int k = 0; k < 3; ++k) q[k] = k < n ? rclrdt.values[k] * rclrdt.length_factor : 0.0;
  const bool more = control_point_follows();
  if (more && c.point_count < c.points_expected) return;
  if (!more && c.point_count != c.points_expected) {
    say(kCountsDiffer);
    clear_curve();
    return;
  }
  write_curve(status);
}

}  // namespace

void nrbmot(int32_t& status) {
  status = 0;
  switch (iclrdt.record[3]) {
    case kOrder: order(); break;
    case kKnots: knots(); break;
    case kControlPoint: control_point(status); break;
    default: say(kInvalidWord); break;
  }
}
