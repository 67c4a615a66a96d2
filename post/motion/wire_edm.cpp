// Wire EDM: the moves of a wire EDM with the upper-guide words of a four-axis machine
// (registers 21 U and 22 V: guide offsets in modes 1, 2 and 4, wire inclination angles in
// mode 3), the wire height before the first EDM block, and the compensation with block
// rearrangement (I(958) = 4): the lead-in at its start, the held move without compensation
// and the lead-out at its end, written in the order the control takes them.
//
// State: ledmdt and redmdt (include/motion_state.h); rmtdat.edm_data keeps the lead-in
// point and the position state the start of compensation saved, imtdat.edm_state the
// record positions of the lead-in and of the lead-out, lmtdat.edm_compensation the flags of
// a circle taking the lead-in and of a circle ending the compensation.
#include <cmath>
#include <cstring>

#include "include/cl_record.h"
#include "include/machine_data.h"
#include "include/motion_state.h"
#include "include/output_state.h"
#include "include/run_state.h"
#include "post/motion/circles.h"
#include "post/motion/look_ahead.h"
#include "post/motion/motion.h"
#include "post/motion/motion_areas.h"
#include "post/motion/run_flags.h"
#include "post/output/block_sink.h"
#include "post/output/output.h"
#include "syss/shar/byte_helpers.h"
#include "syss/vn02/vectors.h"

namespace {

constexpr double kRadiansToDegrees = 57.29577951308235;
constexpr double kZeroTolerance = 1.0e-10;
constexpr int kU = 21, kV = 22;   // the guide words
constexpr int kWireHeight = 14;
constexpr int32_t kCodeOn = 111, kCodeOff = 112, kCodeMove = 113, kCodeChange = 456;
constexpr int32_t kCodeHeight = 431;
constexpr int32_t kMajorEnd = 1, kMajorEdmEnd = 1756;
constexpr int32_t kTiltMessage = 127;

// Places in rmtdat.edm_data.
constexpr int kLeadInPoint = 3;        // 3..8 the lead-in CL point
constexpr int kSavedOutput = 17;       // 17..19 output point at the start of compensation
constexpr int kSavedLast = 20;         // 20..22 last-output X, Y, third axis
constexpr int kSavedPrevCl = 23;       // 23..28 previous CL point
constexpr int kSavedPrevMachine = 29;  // 29..33 previous machine point
constexpr int kSavedLastAxis = 34;     // 34..36 last axis positions
// Places in imtdat.edm_state.
constexpr int kLeadInRecord = 0;  // file position of the lead-in record

int32_t& lpp(int k) { return lppmsc.at(k); }
bool compensation_on() { return lpp(runflag::kCompensationOn) != 0; }
int32_t per_point() { return reals_of_a_point(); }
bool four_axis() { return I(1709) >= 2; }
int32_t third_register() { return spindle_axis_register(); }
double* edm(int k) { return &rmtdat.edm_data[k]; }
int32_t& lead_in_record() { return imtdat.edm_state[kLeadInRecord]; }
// A circle follows the lead-in point and takes the lead-in (the circle output reads it).
int32_t& circle_lead_in() { return lmtdat.edm_compensation[0]; }
// The last compensated move was a circle: the lead-out leaves it at a right angle.
int32_t& circle_lead_out() { return lmtdat.edm_compensation[1]; }

// Code c is on for the pending block.
bool code_due(int32_t c) { return I(kCodeActive + c) == 1; }

// Rounded to the decimals of register r.
double rounded(int r, double v) { return rnd(v, I(kRegisterDecimals + r)); }

// The travel extremes of axis k (0-based: 3 the fourth, 4 the fifth) widened by v; the
// first value after the start of the run sets both.
void widen(int k, double v) {
  if (k >= 3 && lmtdat.rotary_travel_pending[k - 3]) {
    rmtdat.min_travel[k] = rmtdat.max_travel[k] = v;
    lmtdat.rotary_travel_pending[k - 3] = 0;
  } else if (v < rmtdat.min_travel[k]) {
    rmtdat.min_travel[k] = v;
  } else if (v > rmtdat.max_travel[k]) {
    rmtdat.max_travel[k] = v;
  }
}
void widen_xyz() {
  for (int k = 0; k < 3; ++k) widen(k, rmtdat.output_point[k]);
}

// The wire is horizontal: the guide offsets along it are not defined.
bool wire_horizontal(const double* t) { return std::fabs(t[2]) <= kZeroTolerance; }

// ---- The move ---------------------------------------------------------------------------

// The wire height before the first EDM block, with the code of the height (I(3904)); the
// compensation code in force stays out of that block.
void wire_height_block() {
  xcomon.cur(kWireHeight) = M(49);
  L(kRegisterFlag + kWireHeight) = 1;
  const int32_t off = group_code_in_force(kCodeOff);
  const bool held = off >= 1 && off <= 600;
  const int32_t due = held ? I(kCodeActive + off) : 0;
  if (held) I(kCodeActive + off) = 0;
  if (I(3904) == 1) {
    flgset(kCodeHeight, 1);
    setup(kWireHeight, 32, 1);
  } else {
    setup(kWireHeight, kWireHeight, 1);
  }
  if (held) I(kCodeActive + off) = due;
}

// Modes 1, 2 and 4: the upper guide offset from the lower by the wire height along the wire
// direction; mode 1 in machine coordinates, 2 and 4 from the reference plane, 4 and 1 with
// incremental output incremental. A horizontal wire has no offset: message 127, and the
// guide words keep their values.
void guide_offsets(int32_t mode, bool first) {
  const double* t = redmdt.wire_direction;
  const bool incremental = mode == 4 || (mode == 1 && L(438));
  L(86 + kU) = L(86 + kV) = incremental ? 1 : 0;
  if (wire_horizontal(t)) {
    block_sink().message(kTiltMessage, 0);
  } else {
    const double h = std::fabs(M(49)) / t[2];
    const double du = h * t[0], dv = h * t[1];
    xcomon.cur(kU) = mode == 1 ? rmtdat.machine_point[0] + du : du;
    xcomon.cur(kV) = mode == 1 ? rmtdat.machine_point[1] + dv : dv;
  }
  if (first) L(kRegisterFlag + kU) = L(kRegisterFlag + kV) = 1;
}

// The unit move direction in the plane of the move to the machine point.
void plane_direction() {
  vsub3(rmtdat.machine_point, rmtdat.prev_output_point, redmdt.move_vector);
  const double plane[3] = {redmdt.move_vector[0], redmdt.move_vector[1], 0.0};
  int32_t ok = 0;
  untv3(plane, ok, redmdt.unit_move);
}

// Mode 3: the inclination of the wire along the motion into V and across it into U.
void inclination_words() {
  double angle = 0.0;
  edmmsb(2, angle);
  const double* e = redmdt.unit_move;
  redmdt.angle_work[0] = e[1];
  redmdt.angle_work[1] = -e[0];
  redmdt.angle_work[2] = 0.0;
  edmmsb(1, angle);
}

// The codes of a mode-3 move under compensation with block rearrangement: the change code
// when the inclination changes, else the compensated move's code.
void inclination_codes(bool first) {
  if (I(958) != 4) return;
  if (compensation_on() && !code_due(kCodeOff) && !code_due(kCodeMove)) {
    redmdt.uv_rounded[0] = rounded(kU, xcomon.cur(kU));
    redmdt.uv_rounded[1] = rounded(kV, xcomon.cur(kV));
    if (redmdt.uv_rounded[0] != rounded(kU, xcomon.out(kU)) || redmdt.uv_rounded[1] != rounded(kV, xcomon.out(kV)))
      flgset(kCodeChange, 0);
    else if (group_code_in_force(kCodeMove) != kCodeChange)
      flgset(kCodeMove, 0);
  }
  if (first && !code_due(kCodeOff)) flgset(kCodeChange, 0);
}

// The inclination lead-in (mode 3 with compensation of another kind): the first compensated
// move takes the inclination of the cut that follows it, the direction from its point to
// the next motion point ahead, so that the wire stands for that cut when the compensation
// is built up. The read-ahead passes source references, post commands and circle records;
// it ends at FINI or an END, and then the inclination in force stays.
void inclination_lead_in() {
  ledmdt.inclination_set_up = 1;
  ledmdt.inclination_written = 1;
  double next[5];
  bool found = false;
  {
    AheadGuard ahead;
    int32_t multi_axis = lmtdat.multi_axis;
    ClAheadRecord r;
    while (ahead.next(r)) {
      const int32_t kind = r.record_class();
      if (kind == ahead::kPost && (r.major_word() == kMajorEnd || r.major_word() == kMajorEdmEnd)) break;
      if (kind == ahead::kMultiAxis) ahead_multi_axis(r, multi_axis);
      if (kind == ahead::kMotion && ahead_first_point(r, multi_axis != 0, next)) {
        found = true;
        break;
      }
    }
  }
  if (!found) return;
  const double d[3] = {next[0] - rmtdat.machine_point[0], next[1] - rmtdat.machine_point[1], 0.0};
  int32_t ok = 0;
  untv3(d, ok, redmdt.unit_move);
  if (ok) inclination_words();
}

// ---- Compensation with block rearrangement -----------------------------------------------

// The position state of the motion that the compensation saves around a move it writes out
// of turn and puts back.
struct MoveState {
  double output[3];
  double last[3];  // last-output X, Y and the third axis
  double cl[6];
  double machine[5];
  double last_axis[3];
};

MoveState current_state() {
  MoveState s;
  movf(3, rmtdat.output_point, s.output);
  s.last[0] = xcomon.out(1);
  s.last[1] = xcomon.out(2);
  s.last[2] = xcomon.out(third_register());
  movf(6, rmtdat.cl_point, s.cl);
  movf(5, rmtdat.machine_point, s.machine);
  movf(3, rmtdat.last_axis, s.last_axis);
  return s;
}

// The current state put back after such a move: the output and previous output, the last
// output of X and Y, the CL and the machine point as both current and previous point.
void put_back(const MoveState& s) {
  movf(3, s.output, rmtdat.output_point);
  movf(3, s.output, rmtdat.prev_output_point);
  xcomon.out(1) = s.last[0];
  xcomon.out(2) = s.last[1];
  movf(6, s.cl, rmtdat.cl_point);
  movf(6, s.cl, rmtdat.prev_cl_point);
  movf(5, s.machine, rmtdat.machine_point);
  movf(5, s.machine, rmtdat.prev_machine_point);
  movf(3, s.last_axis, rmtdat.last_axis);
}

// The state at the start of compensation, saved before the lead-in point becomes the
// previous point.
void save_start_state() {
  movf(3, rmtdat.output_point, edm(kSavedOutput));
  double* last = edm(kSavedLast);
  last[0] = xcomon.out(1);
  last[1] = xcomon.out(2);
  last[2] = xcomon.out(third_register());
  movf(6, rmtdat.prev_cl_point, edm(kSavedPrevCl));
  movf(5, rmtdat.prev_machine_point, edm(kSavedPrevMachine));
  movf(3, rmtdat.last_axis, edm(kSavedLastAxis));
}

void put_back_start_state() {
  movf(3, edm(kSavedOutput), rmtdat.output_point);
  movf(3, edm(kSavedOutput), rmtdat.prev_output_point);
  const double* last = edm(kSavedLast);
  xcomon.out(1) = last[0];
  xcomon.out(2) = last[1];
  xcomon.out(third_register()) = last[2];
  movf(6, edm(kSavedPrevCl), rmtdat.prev_cl_point);
  movf(5, edm(kSavedPrevMachine), rmtdat.prev_machine_point);
  movf(3, edm(kSavedLastAxis), rmtdat.last_axis);
}

// A motion point met ahead or in the current record: the CL point (scaled, with its tool
// axis, or the tool axis in force), the file position of its record and its point index
// there.
struct RecordPoint {
  double cl[6];
  int32_t position;
  int32_t index;
};

// Point index of a record read ahead: its CL point, scaled as the reader scales it.
bool ahead_point(const ClAheadRecord& r, int32_t index, bool multi_axis, double* cl) {
  if (!ahead_values(r, 2 + index, 3, cl)) return false;
  if (multi_axis) {
    if (!ahead_values(r, 5 + index, 3, &cl[3])) return false;
    int32_t ok = 0;
    untv3(&cl[3], ok, &cl[3]);
  } else {
    movf(3, &rmtdat.prev_cl_point[3], &cl[3]);
  }
  for (int k = 0; k < 3; ++k) cl[k] *= rclrdt.length_factor;
  return true;
}

// The next motion record ahead from the file position: its first point, and its second in
// second when it has one (second.index -1 otherwise); a circle record on the way notes its
// position in circle (unless circles are suppressed). False at FINI.
bool next_motion(ClLookAhead& cl, int32_t& multi_axis, RecordPoint& first, RecordPoint& second, int32_t* circle) {
  ClAheadRecord r;
  second.index = -1;
  for (;;) {
    const int32_t position = cl.getpos();
    cl.rdahed(r);
    const int32_t kind = r.record_class();
    if (kind == ahead::kFini || kind <= 0) return false;
    if (kind == ahead::kMultiAxis) ahead_multi_axis(r, multi_axis);
    if (kind == ahead::kCircle && circle != nullptr && !lmtdat.circles_suppressed) *circle = position;
    if (kind != ahead::kMotion || !ahead_point(r, 0, multi_axis != 0, first.cl)) continue;
    const int32_t p = multi_axis ? 6 : 3;
    first.position = second.position = position;
    first.index = 0;
    if (ahead_point(r, p, multi_axis != 0, second.cl)) second.index = p;
    return true;
  }
}

// The machine image of a CL point, the conversion state of the current point kept.
void machine_image(const double* cl, double* m) {
  double p[6];
  movf(6, cl, p);
  convert_ahead(p, m);
}

// The record at position read again into the current record (clread). False without a
// reader or when it is no motion record.
bool read_again(int32_t position) {
  cl_look_ahead().setpos(position);
  return read_cl_record() && iclrdt.record_class == kClassMotion;
}

// The current record's points from point index first on to the motion processor; end, when
// not negative, is the point index after which the record is cut.
void process_points(int32_t first, int32_t end) {
  if (end >= 0 && 2 + end + per_point() < iclrdt.item_count) iclrdt.item_count = 2 + end + per_point();
  imtdat.point_index = first;
  pp_motion();
}

// The record at position read again and handed to the motion processor from point index
// first (up to point end when not negative).
void process_record(int32_t position, int32_t first, int32_t end) {
  if (read_again(position)) process_points(first, end);
}

// The point of the current record at its point index becomes the CL point, converted; the
// output position takes its machine point.
void take_record_point(int32_t index) {
  const int32_t p = per_point();
  imtdat.point_index = index;
  movf(p, &rclrdt.values[2 + index], rmtdat.cl_point);
  if (p == 3) movf(3, &rmtdat.prev_cl_point[3], &rmtdat.cl_point[3]);
  convpt(rmtdat.cl_point, rmtdat.machine_point);
  movf(3, rmtdat.machine_point, rmtdat.output_point);
}

// The plane direction from the last output X, Y to the point m (unit, zero when none).
void plane_direction_to(const double* m, double* u) {
  const double d[3] = {m[0] - xcomon.out(1), m[1] - xcomon.out(2), 0.0};
  int32_t ok = 0;
  untv3(d, ok, u);
}

// The wire tilted along the plane direction from the previous output to the lead-out point
// m with its tool axis t: message 127.
void tilt_along_lead_out(const double* m, const double* t) {
  const double d[3] = {m[0] - rmtdat.prev_output_point[0], m[1] - rmtdat.prev_output_point[1], 0.0};
  double along = 0.0, angle = 0.0;
  vdot3(d, t, along);
  arctan(along, t[2], angle);
  if (angle != 0.0) block_sink().message(kTiltMessage, 0);
}

// The inclination along the last EDM move into V before a lead-out move (four-axis).
void lead_out_inclination(const double* m, const double* t) {
  if (!four_axis()) return;
  double angle = 0.0;
  edmmsb(2, angle);
  tilt_along_lead_out(m, t);
}

// The use flag of the group of the change code, cleared while a move must not switch it.
struct ChangeGroupOff {
  int32_t group = I(kCodeGroup + kCodeChange);
  int32_t kept = 0;
  ChangeGroupOff() {
    if (group >= 1 && group <= 100) {
      kept = I(kGroupInUse + group);
      I(kGroupInUse + group) = 0;
    }
  }
  ~ChangeGroupOff() {
    if (group >= 1 && group <= 100) I(kGroupInUse + group) = kept;
  }
};

// The guide words that every block with X and Y writes, off for one move.
struct GuideWordsOff {
  int32_t u = I(2155), v = I(2156);
  GuideWordsOff() { I(2155) = I(2156) = 0; }
  ~GuideWordsOff() {
    I(2155) = u;
    I(2156) = v;
  }
};

// Start of compensation: the lead-in from the current record's point to the next point.
void compensation_start() {
  ClLookAhead& cl = cl_look_ahead();
  const int32_t here = cl.getpos();
  const int32_t number = iclrdt.record_number;
  const int32_t p = per_point();
  const int32_t index = imtdat.point_index;
  // 1. The lead-in point and its record.
  double* lead = edm(kLeadInPoint);
  movf(p, &rclrdt.values[2 + index], lead);
  if (p == 3) movf(3, &rmtdat.prev_cl_point[3], &lead[3]);
  lead_in_record() = iclrdt.record_position;
  // 2. The next point: in the record, or the first point of the next motion record.
  RecordPoint next{}, unused{};
  int32_t circle = -1;
  int32_t reals = iclrdt.item_count - 2;
  if (reals > kClValues - 2) reals = kClValues - 2;
  bool found = false;
  if (index + 2 * p <= reals) {
    movf(p, &rclrdt.values[2 + index + p], next.cl);
    if (p == 3) movf(3, &lead[3], &next.cl[3]);
    next.position = iclrdt.record_position;
    next.index = index + p;
    found = true;
  } else {
    int32_t multi_axis = lmtdat.multi_axis;
    found = next_motion(cl, multi_axis, next, unused, &circle);
    cl.setpos(here);
    iclrdt.record_number = number;
  }
  if (!found) {
    // No cutting move follows: the lead-in record is an ordinary move without compensation.
    lpp(runflag::kCompensationOn) = 0;
    process_points(index, -1);
    lpp(runflag::kCompensationOn) = 1;
    return;
  }
  circle_lead_in() = circle >= 0 ? 1 : 0;
  double lead_m[5], next_m[5];
  machine_image(lead, lead_m);
  machine_image(next.cl, next_m);
  // 3. The guide words in force, and on a four-axis machine with a tool axis a point the
  // lead-in angles.
  double saved_u = xcomon.cur(kU), saved_v = xcomon.cur(kV);
  if (four_axis() && lmtdat.multi_axis) {
    double d1[3], d2[3], n[3];
    vsub3(lead_m, rmtdat.prev_output_point, d1);
    vsub3(next_m, lead_m, d2);
    int32_t ok = 0;
    untv3(d1, ok, d1);
    untv3(d2, ok, d2);
    vcrs3(d1, d2, n);
    d1[2] = 0.0;
    const double* t = &lead[3];
    double along = 0.0, a1 = 0.0;
    vdot3(d1, t, along);
    arctan(along, t[2], a1);
    a1 *= kRadiansToDegrees;
    if (a1 >= 180.0) a1 -= 360.0;
    xcomon.cur(kU) = n[2] * a1;
    L(kRegisterFlag + kU) = 1;
    const double across_dir[3] = {d1[1], -d1[0], 0.0};
    double across = 0.0, a2 = 0.0;
    vdot3(across_dir, t, across);
    arctan(across, t[2], a2);
    a2 *= kRadiansToDegrees;
    xcomon.cur(kV) = xcomon.out(kV) = n[2] * a2;
    if (a2 != 0.0) block_sink().message(kTiltMessage, 0);
    saved_u = a2;
    saved_v = a1;
  }
  // 4. The offset register.
  if (lpp(runflag::kCutcomRegisterPending)) {
    xcomon.cur(29) = R(56);
    L(kRegisterFlag + 29) = 1;
    lpp(runflag::kCutcomRegisterPending) = 0;
  }
  // 5. The compensation code, in a block of its own.
  flgset(kCodeOn, 1);
  setup(31, 45, 1);
  // 6. The state is saved; the lead-in point becomes the previous point.
  save_start_state();
  movf(6, lead, rmtdat.prev_cl_point);
  movf(5, lead_m, rmtdat.prev_machine_point);
  movf(5, lead_m, rmtdat.machine_point);
  // The lead-in point counts as written: the compensated move starts from it.
  xcomon.cur(1) = xcomon.out(1) = lead_m[0];
  xcomon.cur(2) = xcomon.out(2) = lead_m[1];
  xcomon.cur(third_register()) = xcomon.out(third_register()) = lead_m[2];
  movf(3, lead_m, rmtdat.prev_output_point);
  auto guide_words_back = [&] {
    xcomon.cur(kU) = xcomon.out(kU) = saved_u;
    xcomon.cur(kV) = xcomon.out(kV) = saved_v;
  };
  // 7. The next move.
  if (circle >= 0) {
    // A circle takes the lead-in: its arcs perform it (the circle output holds the move).
    if (!read_again(circle)) return;
    take_record_point(0);
    flgset(kCodeMove, 0);
    cntmot();
    if (icircl.state > 1) {
      // The circle given up: the held move, then its points as ordinary moves.
      agicc();
      process_points(imtdat.point_index, -1);
    } else if (icircl.state == 1) {
      process_points(imtdat.point_index, -1);
    }
    return;
  }
  const bool segment = lpp(runflag::kCutcomShortPath) != 0;
  if (I(8011) == 0 && !segment) {
    if (!read_again(next.position)) return;
    take_record_point(next.index);
    flgset(kCodeMove, 1);
    edmmot();
    guide_words_back();
    agicc();
  } else {
    if (segment && I(8011) == 0) M(55) = std::hypot(next_m[0] - xcomon.out(1), next_m[1] - xcomon.out(2)) / 2.0;
    double u[3];
    plane_direction_to(next_m, u);
    rmtdat.machine_point[0] = xcomon.out(1) + M(55) * u[0];
    rmtdat.machine_point[1] = xcomon.out(2) + M(55) * u[1];
    movf(3, &lead[3], &rmtdat.cl_point[3]);
    flgset(kCodeMove, 1);
    movf(3, rmtdat.machine_point, rmtdat.output_point);
    edmmot();
    guide_words_back();
    agicc();
    if (segment) {
      plane_direction_to(next_m, u);
      rmtdat.machine_point[0] = next_m[0] - M(55) * u[0];
      rmtdat.machine_point[1] = next_m[1] - M(55) * u[1];
      movf(3, rmtdat.machine_point, rmtdat.output_point);
      edmmot();
      lpp(runflag::kCutcomShortPath) = 0;
    } else {
      if (!read_again(next.position)) return;
      if (!four_axis()) flgset(kCodeMove, 0);
      process_points(next.index, next.index);
    }
  }
  // 8. The CL file after the record that held the next point; its points after the next
  // point follow as ordinary moves.
  if (read_again(next.position)) {
    const int32_t after = next.index + p;
    if (after + p <= iclrdt.item_count - 2) process_points(after, -1);
  }
}

// End of compensation: the lead-out to the last compensated point and the move from it to
// the next point without compensation.
void compensation_end() {
  ClLookAhead& cl = cl_look_ahead();
  const int32_t noted = cl.getpos();
  const int32_t number = iclrdt.record_number;
  const bool off_ahead = lmtdat.cutcom_off_ahead != 0;
  const bool held = edm_lead_out_held() != 0;
  lmtdat.cutcom_off_ahead = 0;
  edm_lead_out_held() = 0;
  int32_t multi_axis = lmtdat.multi_axis;
  RecordPoint lead_out{}, next{};
  bool have_lead_out = false, found = false;
  next.index = -1;
  // 1. The record the motion processor held back (or the compensation start noted).
  if (off_ahead) {
    RecordPoint second{};
    cl.setpos(imtdat.cutcom_off_position);
    int32_t multi = multi_axis;
    if (next_motion(cl, multi, lead_out, second, nullptr)) {
      have_lead_out = true;
      lead_in_record() = lead_out.position;
      if (second.index >= 0) {
        next = second;
        found = true;
      }
    }
    cl.setpos(noted);
    iclrdt.record_number = number;
  }
  // 2. The lead-out target and the next point.
  const bool after_circle = circle_lead_out() != 0;
  double target[3] = {0.0, 0.0, 0.0};
  if (after_circle) {
    const double* end = rcircl.quad_points[4];
    const double v[2] = {rcircl.centre_m[0] - end[0], rcircl.centre_m[1] - end[1]};
    // The vector to the centre turned a right angle: counter-clockwise after a clockwise arc.
    const double turned[2] = {rcircl.direction > 0.0 ? -v[1] : v[1], rcircl.direction > 0.0 ? v[0] : -v[0]};
    target[0] = end[0] + turned[0];
    target[1] = end[1] + turned[1];
    target[2] = end[2];
    ClAheadRecord r;
    for (;;) {
      const int32_t position = cl.getpos();
      cl.rdahed(r);
      const int32_t kind = r.record_class();
      if (kind == ahead::kFini || kind <= 0) break;
      if (kind == ahead::kMotion || kind == ahead::kCircle) {
        next.position = position;
        next.index = 0;
        found = true;
        break;
      }
    }
  } else if (!found) {
    RecordPoint first{}, second{};
    if (!have_lead_out && next_motion(cl, multi_axis, first, second, nullptr)) {
      lead_out = first;
      have_lead_out = true;
      if (second.index >= 0) {
        next = second;
        found = true;
      }
    }
    if (have_lead_out && !found) found = next_motion(cl, multi_axis, next, second, nullptr);
  }
  cl.setpos(noted);
  iclrdt.record_number = number;
  if (!found) {
    // 6. No move follows: a record the motion processor held back is written as an ordinary
    // move.
    if (have_lead_out && off_ahead && held) process_record(lead_out.position, 0, -1);
    cl.setpos(noted);
    iclrdt.record_number = number;
    return;
  }
  // The record holding the next point, from the next point on (the lead-out record itself
  // when the next point lies in it).
  auto next_record = [&] {
    flgset(kCodeOff, 0);
    process_record(next.position, next.index, -1);
  };
  const bool next_in_lead_out = have_lead_out && next.position == lead_out.position;
  if (after_circle) {
    // 5. A right angle off the circle's end.
    circle_lead_out() = 0;
    const MoveState s = current_state();
    movf(3, target, rmtdat.machine_point);
    cnvbck(rmtdat.machine_point, rmtdat.cl_point);
    {
      ChangeGroupOff change_off;
      GuideWordsOff guide_off;
      movf(3, rmtdat.machine_point, rmtdat.output_point);
      edmmot();
    }
    put_back(s);
    next_record();
    return;
  }
  double lead_m[5];
  machine_image(lead_out.cl, lead_m);
  if (I(8011) == 0) {
    // 3. The lead-out move, then its record without compensation.
    const MoveState s = current_state();
    if (!read_again(lead_out.position)) return;
    movf(6, lead_out.cl, rmtdat.cl_point);
    convpt(rmtdat.cl_point, rmtdat.machine_point);
    flgset(kCodeMove, 0);
    movf(3, rmtdat.machine_point, rmtdat.output_point);
    lead_out_inclination(rmtdat.machine_point, &lead_out.cl[3]);
    edmmot();
    put_back(s);
    {
      ChangeGroupOff change_off;
      GuideWordsOff guide_off;
      process_record(lead_out.position, 0, next_in_lead_out ? 0 : -1);
    }
  } else {
    // 4. A separate lead-out segment of M(55) before the lead-out point.
    double u[3];
    plane_direction_to(lead_m, u);
    rmtdat.machine_point[0] = lead_m[0] - M(55) * u[0];
    rmtdat.machine_point[1] = lead_m[1] - M(55) * u[1];
    rmtdat.machine_point[2] = lead_m[2];
    movf(3, &lead_out.cl[3], &rmtdat.cl_point[3]);
    movf(3, rmtdat.machine_point, rmtdat.output_point);
    if (four_axis()) {
      lead_out_inclination(lead_m, &lead_out.cl[3]);
      flgset(kCodeChange, 0);
    } else {
      flgset(kCodeMove, 0);
    }
    edmmot();
    const MoveState s = current_state();
    flgset(kCodeMove, 0);
    process_record(lead_out.position, 0, next_in_lead_out ? next.index : 0);
    put_back(s);
    {
      GuideWordsOff guide_off;
      process_record(lead_out.position, 0, next_in_lead_out ? 0 : -1);
    }
  }
  next_record();
}

}  // namespace

void edmmsb(int32_t mode, double& value) {
  double angle = value;
  if (mode == 1 || mode == 2) {
    const double* t = redmdt.wire_direction;
    double* a = redmdt.angle_work;
    const double* d = mode == 1 ? a : redmdt.unit_move;
    double along = 0.0;
    vdot3(d, t, along);
    const double third = d[2];
    a[0] = along;
    a[1] = t[2];
    a[2] = third;
    int32_t ok = 0;
    untv3(a, ok, a);
    arctan(a[0], a[1], angle);
    angle *= kRadiansToDegrees;
  } else if (mode != 3 && mode != 4) {
    return;
  }
  if (angle >= 180.0) angle -= 360.0;
  value = angle;
  const int r = mode == 1 || mode == 4 ? kU : kV;
  xcomon.cur(r) = angle;
  int32_t& written = r == kU ? ledmdt.u_written : ledmdt.v_written;
  if (!written) {
    written = 1;
    L(kRegisterFlag + r) = 1;
    L(kRegisterFlag + (r == kU ? 1 : 2)) = 1;
  }
}

void edmmot() {
  const bool first = !ledmdt.first_block_written;
  if (!(four_axis() && L(729))) {
    // Two-axis, or no guide words: the move alone.
    if (I(958) == 4 && compensation_on()) flgset(kCodeMove, 0);
    linmot(1, 1, 0, 0);
    ledmdt.first_block_written = 1;
    return;
  }
  if (L(730) && first && !ledmdt.wire_height_stated) wire_height_block();
  movf(3, &rmtdat.cl_point[3], redmdt.wire_direction);
  const int32_t mode = I(1710);
  if (mode == 1 || mode == 2 || mode == 4) {
    guide_offsets(mode, first);
  } else if (mode == 3) {
    if (compensation_on() && I(958) != 4 && !ledmdt.inclination_written) {
      inclination_lead_in();
    } else {
      plane_direction();
      inclination_words();
      inclination_codes(first);
    }
  }
  widen(3, xcomon.cur(kU));
  widen(4, xcomon.cur(kV));
  bool direct = first;
  if (!first && (mode == 1 || mode == 2)) {
    for (const int r : {kU, kV}) {
      const double unit = std::pow(10.0, -I(kRegisterDecimals + r));
      const double difference = std::fabs(rounded(r, xcomon.cur(r)) - rounded(r, xcomon.out(r)));
      if (difference + unit / 10.0 >= unit) direct = true;
    }
  }
  if (direct) {
    linout(1, 1, 0);
    widen_xyz();
  } else {
    linmot(1, 1, 0, 0);
  }
  ledmdt.first_block_written = 1;
}

void agicut(int32_t mode) {
  if (mode == 1) compensation_start();
  else if (mode == 2) compensation_end();
}

void agicc() {
  // The current state and record, kept across the held move.
  const MoveState s = current_state();
  const iclrdt_area record = iclrdt;
  double values[kClValues];
  movf(kClValues, rclrdt.values, values);
  const int32_t index = imtdat.point_index;
  put_back_start_state();
  if (read_again(lead_in_record())) {
    flgset(kCodeOff, 0);
    lpp(runflag::kCompensationOn) = 0;
    process_points(0, 0);
    lpp(runflag::kCompensationOn) = 1;
  }
  put_back(s);
  iclrdt = record;
  movf(kClValues, values, rclrdt.values);
  imtdat.point_index = index;
}
