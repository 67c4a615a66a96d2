// Output of a prepared circle: full-circle blocks or arcs that end at each quadrant
// boundary, straight pieces where an arc would be degenerate, the linear approach to the
// boundaries, the helix pitch, and the arc block itself with its centre words.
#include <array>
#include <cmath>

#include "include/cl_record.h"
#include "include/machine_data.h"
#include "include/motion_state.h"
#include "include/output_state.h"
#include "include/run_state.h"
#include "post/motion/circle_internal.h"
#include "post/motion/circles.h"
#include "post/motion/motion.h"
#include "post/motion/run_flags.h"
#include "post/output/block_sink.h"
#include "post/output/output.h"
#include "syss/shar/byte_helpers.h"
#include "syss/vn02/vectors.h"

circle_output_area circle_output;

namespace {

constexpr double kDegreesToRadians = 0.01745329251994328;
constexpr double kRadiansToDegrees = 57.29577951308235;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kAngleTolerance = 1.0e-10;  // radians
// Most straight blocks one call of the straight moves writes (a step of machine data too
// small for the angle is widened to this count).
constexpr double kMostSteps = 36000.0;
constexpr int32_t kCodeCutcom = 1007;
constexpr int32_t kWordOff = 72;

int32_t& lpp(int k) { return lppmsc.at(k); }
int32_t third_address(int32_t t) { return t == 2 ? 9 : t == 3 ? 8 : 3; }
int normal_index() { return icircl.plane - 1; }
bool polar() { return lmtdat.polar_mode != 0; }
double* column(int c) { return rcircl.quad_points[c - 1]; }
const double* approach(int m) { return &R(1168 + 3 * m); }
const double* centre() { return polar() ? rcircl.centre : rcircl.centre_m; }
// Where the tool is: the start of the next piece.
const double* current() { return polar() ? rmtdat.prev_cl_point : rmtdat.prev_output_point; }

// Wire-EDM compensation by codes with block rearrangement, and its start.
bool type4_compensation() { return lpp(runflag::kCompensationOn) && I(958) == 4; }
bool type4_start_pending() { return type4_compensation() && lpp(runflag::kCompensationStartPending); }
int32_t& lead_in_flag() { return lmtdat.edm_compensation[0]; }
int32_t& lead_out_flag() { return lmtdat.edm_compensation[1]; }

void widen_travel(const double* p) {
  for (int k = 0; k < 3; ++k) {
    if (p[k] < rmtdat.min_travel[k]) rmtdat.min_travel[k] = p[k];
    else if (p[k] > rmtdat.max_travel[k]) rmtdat.max_travel[k] = p[k];
  }
}

// The output position at p; in polar mode p is a CL point, converted into the machine
// point with its rotary angles.
void take_position(const double* p) {
  if (polar()) {
    double cl[6];
    movf(3, p, cl);
    movf(3, &rmtdat.cl_point[3], &cl[3]);
    convpt(cl, rmtdat.machine_point);
    movf(5, rmtdat.machine_point, rmtdat.output_point);
  } else {
    movf(3, p, rmtdat.output_point);
  }
}

// One straight move to p (the output position and the machine point), written as a linear
// move would be.
void straight_to(const double* p) {
  take_position(p);
  if (!polar()) movf(3, p, rmtdat.machine_point);
  const int32_t circle = lmtdat.circle;
  lmtdat.circle = 0;
  linmot(1, 1, I(6), 0);
  lmtdat.circle = circle;
}

// Straight moves along the circle over angle degrees from where the tool is; the last
// goes to target. The step is R(1170) for a circle of one span, else the mean angle
// between its CL points, not more than the angle.
void straight_moves(const double* target, double angle) {
  double step = icircl.extra_spans < 1 ? R(1170) : std::fabs(rcircl.swept) / icircl.extra_spans;
  if (step > angle) step = angle;
  if (step > 0.0 && angle / step > kMostSteps) step = angle / kMostSteps;
  if (step > 0.0) {
    double v[3], q[3];
    vsub3(current(), centre(), v);
    for (double covered = step; angle - step > covered; covered += step) {
      circle_turned(v, covered, q);
      vadd3(q, centre(), q);
      straight_to(q);
    }
  }
  straight_to(target);
}

// The point z degrees before p along the circle, its height lowered by the rise over z.
void before_along_circle(const double* p, double z, double* out) {
  circle_turned_point(p, -z, out);
  out[normal_index()] = p[normal_index()] - rcircl.rise_per_radian * z * kDegreesToRadians;
  circle_round(out);
}

// The rise of one full circle (full) or one quadrant, and the heights of the quadrant
// points of a circle whose CL points form a helix.
double helix_pitch(bool full) {
  const int n = normal_index();
  if (L(680)) {
    L(680) = 0;
    return full ? R(1088) : R(1088) / 4.0;
  }
  if (R(1089) > 0.0) {
    R(1088) = (column(5)[n] - rmtdat.prev_machine_point[n]) * 360.0 / R(1089);
    rcircl.rise_per_radian = R(1088) / kTwoPi;
    for (int c = 1; c <= 4; ++c) {
      const double travel = R(1186) + 90.0 * (c - 1);
      column(c)[n] += travel / 360.0 * R(1088);
      circle_round(column(c));
      if (L(696)) {
        double* a = &R(1168 + 3 * c);
        a[n] += (travel - R(1170)) / 360.0 * R(1088);
        circle_round(a);
      }
    }
    return full ? R(1088) : R(1088) / 4.0;
  }
  R(1088) = 0.0;
  R(1089) = 0.0;
  rcircl.rise_per_radian = 0.0;
  return 0.0;
}

// Each whole turn as one full-circle block (or, with the linear approach and a start
// inside the approach zone of the first boundary, an arc to that zone and straight moves
// back to the start).
void full_turns(double p) {
  const int n = normal_index();
  const double a1 = R(1186);
  for (int32_t t = 0; t < icircl.full_turns; ++t) {
    double end[3];
    movf(3, current(), end);
    const bool rises = I(1635) >= 2;
    if (rises) end[n] += p;
    if (type4_start_pending() && lead_in_flag()) {
      lead_in_flag() = 0;
      continue;
    }
    if (L(696) && a1 > 0.0 && a1 < R(1170)) {
      double q[3];
      movf(3, approach(1), q);
      q[n] = current()[n] + (rises ? p * (360.0 - (R(1170) - a1)) / 360.0 : 0.0);
      cntout(q);
      straight_moves(end, R(1170) - a1);
    } else {
      cntout(end);
    }
  }
}

// The arcs to the quadrant boundaries first_out .. boundaries.
void quadrant_arcs(int32_t first_out, double p) {
  const int n = normal_index();
  for (int32_t k = first_out; k <= icircl.boundaries; ++k) {
    const int m = k % 4 == 0 ? 4 : k % 4;
    double target[3];
    movf(3, column(m), target);
    if (k > 1 && I(1635) >= 2) target[n] = current()[n] + p;
    if (type4_start_pending() && lead_in_flag()) lead_in_flag() = 0;
    if (!L(696)) {
      cntout(target);
    } else if (k == 1 && R(1186) > 0.0 && R(1186) < R(1170)) {
      // The start lies inside the approach zone of the first boundary.
      straight_moves(target, R(1186));
    } else {
      double q[3];
      before_along_circle(target, R(1170), q);
      cntout(q);
      straight_moves(target, R(1170));
    }
  }
}

// The last piece with the linear approach: no arc ends within R(1170) degrees of a
// boundary, on either side; that part goes as straight moves.
void linear_approach_end(bool full) {
  const double* end = column(5);
  const double swept = std::fabs(rcircl.swept);
  double f = std::fmod(swept, 360.0);
  if (f < 0.001) f = 360.0;
  double h = std::fmod(f - R(1186), 90.0);
  if (h < 0.0) h += 90.0;
  if (h < 0.001) h = 0.0;
  // The angle from where the tool is to the end.
  double a = swept;
  if (full) a = f;
  else if (icircl.boundaries >= 1) a = swept - (R(1186) + 90.0 * (icircl.boundaries - 1));
  const double r = R(1170);
  double z = 0.0;
  if (h == 0.0) z = r;                      // the end is a boundary
  else if (r > 90.0 - h) z = r - (90.0 - h);  // the end lies in the zone of the next one
  else if (h < r) z = full ? r + h : h;     // the end lies just past a boundary
  if (z <= 0.0) {
    cntout(end);
  } else if (z >= a) {
    straight_moves(end, a);
  } else {
    double q[3];
    before_along_circle(end, z, q);
    cntout(q);
    straight_moves(end, z);
  }
}

// A CUTCOM/OFF before the next motion: read ahead and come back.
bool compensation_off_ahead() {
  ClLookAhead& cl = cl_look_ahead();
  const int32_t noted = cl.getpos();
  const int32_t number = iclrdt.record_number;
  ClAheadRecord r;
  bool found = false;
  for (;;) {
    cl.rdahed(r);
    const int32_t kind = r.record_class();
    if (kind == 5 || kind == 14) break;
    if (kind == 2 && r.major_word() == kCodeCutcom && r.minor_word_count >= 1 && r.words[1] == kWordOff) {
      found = true;
      break;
    }
  }
  cl.setpos(noted);
  iclrdt.record_number = number;
  return found;
}

void final_arc(bool full) {
  const double* end = column(5);
  if (L(696)) {
    linear_approach_end(full);
    return;
  }
  if (!type4_compensation()) {
    cntout(end);
    return;
  }
  // Wire EDM with the compensation start made by an arc: the first half performs it.
  bool halved = false;
  if (lpp(runflag::kCompensationStartPending) && lead_in_flag()) {
    double v[3], middle[3];
    vsub3(rmtdat.prev_machine_point, centre(), v);
    circle_turned(v, std::fabs(rcircl.swept) / 2.0, middle);
    vadd3(middle, centre(), middle);
    cntout(middle);
    halved = true;
  } else {
    flgset(113, 0);
    cntout(end);
  }
  if (lmtdat.cutcom_off_ahead || compensation_off_ahead()) lead_out_flag() = 1;
  if (halved && lead_in_flag()) {
    flgset(113, 0);
    cntout(end);
  }
}

}  // namespace

void cntset() {
  L(695) = 0;
  const bool full = circle_full_allowed();
  const int32_t state = icircl.state;
  // A circle given up: its message; the motion processor writes the point as a move.
  if (state > 1) {
    lmtdat.circle = 0;
    if (state != 6) block_sink().message(state + 31, 0);
    if (state == 78 && lmtdat.linearisation) mlxmot();
    return;
  }
  int32_t first_out = 1;
  bool complete = false;
  if (lcircl.lead_in_line) {
    straight_to(column(1));
    first_out = 2;
    complete = icircl.boundaries == 0;
  }
  const double p = helix_pitch(full);
  // The travel extremes: the quadrant points the circle reaches, and its end.
  const int32_t reached = icircl.full_turns > 0 || icircl.boundaries >= 4 ? 4 : icircl.boundaries;
  for (int c = 1; c <= reached; ++c) widen_travel(column(c));
  widen_travel(column(5));
  if (I(1709) >= 1 && type4_compensation() && !lpp(runflag::kCompensationStartPending)) flgset(113, 0);
  if (!complete) {
    if (full) full_turns(p);
    else quadrant_arcs(first_out, p);
  }
  movf(3, column(5), rmtdat.machine_point);
  if (!complete) {
    if (lcircl.lead_out_line) {
      straight_to(column(5));
    } else {
      L(695) = 1;
      final_arc(full);
    }
  }
  if (L(702)) {
    const int32_t r = icircl.plane == 1 ? 1 : icircl.plane == 2 ? 2 : third_address(I(6));
    xcomon.out(r) = -939.0;
  }
  if (type4_start_pending()) {
    ClLookAhead& cl = cl_look_ahead();
    const int32_t position = cl.getpos();
    agicc();
    cl.setpos(position);
    lpp(runflag::kCompensationStartPending) = 0;
  }
  if (state == 1) {
    block_sink().message(32, 0);
    imtdat.point_index += reals_of_a_point();
    lmtdat.circle = 0;
  }
}

void genpts(int32_t index, double angle) {
  if (index < 1 || index > 5) return;
  straight_moves(column(index), angle);
}

void cntout(const double* end_in) {
  double end[3];
  movf(3, end_in, end);
  cyonsb();
  const int32_t plane = icircl.plane;
  if (plane < 1 || plane > 3) return;
  const int n = plane - 1;
  int32_t first = 0, second = 0;
  indset(plane, first, second);
  const int u = second - 1, w = first - 1;

  // Incremental arcs in a plane that asks for them; back to absolute in one that does not.
  if (circle_output.incremental_arcs && !L(438)) circle_output.incremental_arcs = 0;
  if (L(738 + plane) && !L(438)) {
    incout(0);
    if (L(438)) {
      circle_output.incremental_arcs = 1;
      lpp(runflag::kAbsolutePending) = 1;  // the next motion that is not a circle goes back
    }
  } else if (circle_output.incremental_arcs && !L(738 + plane)) {
    absout(0);
    circle_output.incremental_arcs = 0;
  }

  // The centre-word form of the coordinate mode in force.
  const bool incremental = L(438) != 0;
  const bool r_form = incremental ? L(574) : L(568);
  const bool offsets = incremental ? L(575) : L(2);
  const bool unsigned_offsets = incremental ? L(576) : L(3);
  const double factor = incremental ? R(1078) : R(20);
  const bool also_r = incremental ? L(746) : L(745);
  {
    double cl[6];
    cnvbck(rmtdat.prev_output_point, cl);
    movf(3, cl, rmtdat.prev_cl_point);
  }

  // Centre words: registers 4, 5, 6 (I, J, K) and 62 (R).
  const double* start = current();
  const double* c = centre();
  if (r_form) {
    xcomon.cur(62) = rcircl.radius_used;
  } else if (offsets) {
    for (int k = 0; k < 3; ++k) {
      if (k == n) continue;
      double v = c[k] - start[k];
      if (k == 2) v *= R(19);
      xcomon.cur(4 + k) = v * factor;
    }
    if (unsigned_offsets) I(367) = I(368) = I(369) = 2;
  } else {
    for (int r = 4; r <= 6; ++r) xcomon.cur(r) = xcomon.out(r);
    for (int k = 0; k < 3; ++k)
      if (k != n) xcomon.cur(4 + k) = rcircl.centre_m[k] * (k == 2 ? R(19) : 1.0);
  }
  if (also_r && !r_form) xcomon.cur(62) = rcircl.radius_used;
  // Neither the normal axis nor its centre word is written.
  const int32_t third = third_address(I(6));
  const int32_t normal_register = plane == 1 ? 1 : plane == 2 ? 2 : third;
  xcomon.out(normal_register) = xcomon.cur(normal_register);
  xcomon.out(3 + plane) = xcomon.cur(3 + plane);
  // A helical arc: the pitch in the normal axis's centre word.
  const bool helical = I(1635) >= 2 && std::fabs(rcircl.rise_per_radian) >= M(41);
  if (helical && (I(1635) == 3 || I(1635) == 4)) {
    const double pitch = std::fabs(rcircl.rise_per_radian);
    xcomon.cur(3 + plane) = I(1635) == 3 ? pitch : pitch * kTwoPi;
    L(892 + 3 + plane) = 1;
  }
  // Motion code: 3 clockwise, 4 counter-clockwise.
  if (I(3473 + 3) == 1 || I(3473 + 4) == 1) {
    int32_t code = 2;
    if (!polar() || L(825)) {
      code = rcircl.direction > 0.0 ? 3 : 4;
      if (L(735 + plane) || (L(586) && lpp(runflag::kSecondHead))) code = 7 - code;
    }
    flgset(code, 0);
  }
  flgset(430, 1);
  if (r_form) {
    L(892 + 62) = 1;
  } else {
    L(892 + 4 + u) = 1;
    L(892 + 4 + w) = 1;
    if (also_r) L(892 + 62) = 1;
  }
  flgset(103 - plane, I(1753) == 2 ? 1 : 0);
  I(1753) = 1;
  // A milling cycle: the arc lies at the cycle's depth.
  if (lmtdat.cycle && (icycdt.position_code == 34 || icycdt.position_code == 35)) end[2] += rcycdt.fedto;

  take_position(end);
  const bool fx = plane != 1 || helical, fy = plane != 2 || helical, ft = plane != 3 || helical;
  if (fx) L(893) = 1;
  if (fy) L(894) = 1;
  if (ft) L(892 + third) = 1;
  spnchk();
  if (L(686)) {
    for (int k = 0; k < 3; ++k) {
      rmtdat.output_point[k] = rnd(rmtdat.output_point[k], I(214 + k));
      rcircl.centre_m[k] = rnd(rcircl.centre_m[k], I(217 + k));
    }
  }
  double s_off[3], e_off[3];
  vsub3(start, c, s_off);
  vsub3(polar() ? end : rmtdat.output_point, c, e_off);
  if (L(686)) {
    // An end coordinate as far out as the start radius is drawn in by the resolution.
    const double r0 = std::hypot(s_off[u], s_off[w]);
    for (int k : {u, w}) {
      if (std::fabs(e_off[k]) < r0) continue;
      const double in = e_off[k] > 0.0 ? -M(41) : M(41);
      rmtdat.output_point[k] += in;
      e_off[k] += in;
    }
  }
  double as = 0.0, ae = 0.0;
  arctan(s_off[w], s_off[u], as);
  arctan(e_off[w], e_off[u], ae);
  setcrd(fx ? 1 : 0, fy ? 1 : 0, ft ? I(6) : 0);
  double swept = std::fmod((as - ae) * rcircl.direction * kRadiansToDegrees, 360.0);
  if (swept <= 0.0) swept += 360.0;
  // Above a half turn by more than the angle tolerance: a half circle whose angles carry
  // the last bit of the arc tangents is a half circle.
  if (r_form && (swept - 180.0) * kDegreesToRadians > kAngleTolerance) xcomon.cur(62) = -xcomon.cur(62);
  rmtdat.move_length = rcircl.radius_used * swept * kDegreesToRadians;

  if (I(1424) != 0) {
    const double pitch = xcomon.cur(61);
    R(1206) = pitch <= 0.0 || pitch >= rmtdat.move_length ? 1.0 : std::trunc(rmtdat.move_length / pitch + 0.9999);
    if (lmtdat.cycle && icycdt.cycle_type == 6) L(892 + 22) = 1;
  } else {
    fedset();
  }
  setime();

  if (L(686)) {
    // The centre words go ahead in a block of their own, with the feed when it changed.
    std::array<int32_t, kNumRegisters> ahead{};
    if (L(893)) ahead[3] = 1;
    if (L(894)) ahead[4] = 1;
    if (L(892 + third)) ahead[5] = 1;
    setup(24, 24, 0);
    if (L(892 + 24)) ahead[23] = 1;
    savaw(ahead);
    setup(4, 6, 1);
    restaw();
  }
  if (polar()) rotset(1);
  setup(1, 75, 1);
  movf(3, rmtdat.output_point, rmtdat.prev_output_point);
  if (type4_start_pending()) {
    ClLookAhead& cl = cl_look_ahead();
    const int32_t position = cl.getpos();
    agicc();
    cl.setpos(position);
    flgset(113, 0);
    lpp(runflag::kCompensationStartPending) = 0;
  }
}
