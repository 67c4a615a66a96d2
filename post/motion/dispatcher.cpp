// The motion dispatcher: one call per motion record. Each point of the record is turned
// into a machine point, a FROM sets the position, and every other point goes to the one
// output kind that applies; then the point becomes the previous point, the user texts that
// wait for the end of the motion go out and the per-record flags are cleared.
#include <cstring>

#include "include/cl_record.h"
#include "include/machine_data.h"
#include "include/motion_state.h"
#include "include/output_state.h"
#include "include/run_state.h"
#include "post/motion/circles.h"
#include "post/motion/linear_move.h"
#include "post/motion/motion.h"
#include "post/motion/motion_areas.h"
#include "post/motion/rotary_checks.h"
#include "post/motion/run_flags.h"
#include "post/output/block_sink.h"
#include "post/output/output.h"
#include "post/output/output_run.h"
#include "syss/shar/byte_helpers.h"

namespace {

int32_t& lpp(int k) { return lppmsc.at(k); }

// The RESET post word, connected by the run (set_from_preset).
void (*from_preset)() = nullptr;

// Number of reals after the two header items of the current record.
int32_t record_reals() {
  const int32_t n = iclrdt.item_count - 2;
  if (n < 0) return 0;
  return n > kClValues - 2 ? kClValues - 2 : n;
}

// The reals of the whole points of the current record (a partial point at its end left out).
int32_t whole_reals(int32_t reals, int32_t per_point) {
  return reals - reals % per_point;
}

// The wire-EDM lead-out hold-back: looks ahead for a CUTCOM/OFF before the next motion.
// Returns true when this record is left to the lead-out.
[[gnu::always_inline]] inline bool lead_out_holds_back() {
  if (!(I(783) == 1 && I(958) == 4 && lpp(runflag::kCompensationOn) && !lmtdat.cutcom_off_ahead &&
        !lpp(runflag::kCompensationStartPending)))
    return false;
  ClLookAhead& cl = cl_look_ahead();
  const int32_t noted = cl.getpos();
  ClAheadRecord r;
  for (;;) {
    cl.rdahed(r);
    const int32_t kind = r.record_class();
    if (kind == kClassMotion || kind == kClassFini) break;
    if (kind == kClassPost && r.cutcom_off_words()) {
      // The lead-out reads the record held back here.
      lmtdat.cutcom_off_ahead = 1;
      imtdat.cutcom_off_position = iclrdt.record_position;
      break;
    }
  }
  cl.setpos(noted);
  if (!lmtdat.cutcom_off_ahead || lmtdat.circle) return false;
  edm_lead_out_held() = 1;
  return true;
}

// The travel statistics start at the first motion that is not a FROM.
void start_travel_statistics() {
  lpp(runflag::kTravelStartPending) = 0;
  for (int k = 0; k < 3; ++k) rmtdat.min_travel[k] = rmtdat.max_travel[k] = rmtdat.machine_point[k];
  for (int s = 0; s < 2; ++s) {
    const int32_t rule = I(1292 + s);
    if (rule == 1 || rule == 7) {
      rmtdat.min_travel[3 + s] = rmtdat.max_travel[3 + s] = 0.0;
      rmtdat.rotary_travel_reference[s] = rmtdat.prev_machine_point[3 + s];
      lmtdat.rotary_travel_pending[s] = 0;
    } else {
      lmtdat.rotary_travel_pending[s] = 1;
    }
  }
}

// The item of the code in force of the functional group of function code n; nullptr when
// the code has no group.
int32_t* group_current_code(int32_t n) {
  const int32_t g = n >= 1 && n <= 600 ? I(kCodeGroup + n) : 0;
  if (g < 1 || g > 100) return nullptr;
  return &I(kCodeInForce + g);
}

// Copies the reals of one point (3, or 6 with a tool axis), each count a fixed copy.
void move_point(int32_t per_point, const double* source, double* target) {
  if (per_point == 6) movf(6, source, target);
  else movf(3, source, target);
}

// The tool axis of the point is exactly that of the previous point.
bool tool_axis_unchanged() {
  const double* a = &rmtdat.cl_point[3];
  const double* b = &rmtdat.prev_cl_point[3];
  return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

}  // namespace

void pp_motion() {
  // 1. Wire-EDM lead-out: the lead-out of the compensation makes this move.
  if (lead_out_holds_back()) return;
  // 2. On a production centre milling in polar mode without L(823), no forced Y word.
  const int32_t saved_880 = I(880);
  if (I(1300) == 1 && I(1) == 1 && lmtdat.polar_mode && !L(823)) I(880) = 2;
  // 3. Rapid substitution; threads are never rapid.
  if (I(1645) == 1 && M(2) <= M(1) && !lpp(runflag::kFeedPerRevolution)) lmtdat.rapid = 1;
  if (lmtdat.thread && I(1) == 0) lmtdat.rapid = 0;
  const int32_t per_point = reals_of_a_point();
  // 4. A thread cycle that makes its own approach and return: their records are dropped.
  if (I(1754) == 2) {
    int32_t drop = 0;
    thdchk(drop);
    if (drop == 1) {
      I(880) = saved_880;
      udtaft();
      clrflg();
      return;
    }
  }
  // 5. The first point of the record.
  move_point(per_point, &rclrdt.values[2], &rppmsc.at(runflag::kFirstPoint));
  // A record whose reals do not end on a whole point: the partial point is dropped.
  const int32_t reals = record_reals();
  if (reals % per_point != 0) block_sink().message(7, 0);
  // A machine without the I, J and R words has no circular interpolation: a circle's points
  // are ordinary moves from the first (rounded, and with their own feed and event).
  if (lmtdat.circle && !(I(882) == 1 || I(883) == 1 || I(940) == 1) && I(1424) == 0) lmtdat.circle = 0;
  bool circle_done = false;
  // 6. The points. The record in hand may change under the loop (a circle given up after
  // taking in the record that continues it, rotary moves joined into a record ahead): the
  // points are those of the record in hand (the first test, with nothing done on the
  // record yet, on the reals found above).
  // The reals follow from the record's item count alone: worked out again where the count
  // changed.
  int32_t counted_items = iclrdt.item_count;
  int32_t whole = whole_reals(reals, per_point);
  auto recount = [&] {
    if (iclrdt.item_count == counted_items) return;
    counted_items = iclrdt.item_count;
    whole = whole_reals(record_reals(), per_point);
  };
  for (; imtdat.point_index < whole; recount()) {
    const double* v = &rclrdt.values[2 + imtdat.point_index];
    if (per_point == 6) {
      movf(6, v, rmtdat.cl_point);
    } else {
      movf(3, v, rmtdat.cl_point);
      movf(3, &rmtdat.prev_cl_point[3], &rmtdat.cl_point[3]);
    }
    imtdat.solution_chosen = I(1636);
    L(821) = L(820);
    convpt(rmtdat.cl_point, rmtdat.machine_point);
    if (!L(819) && rmtdat.prev_machine_point[3] == 0.0 && rmtdat.prev_machine_point[4] == 0.0)
      imtdat.solution_chosen = 0;
    if (lmtdat.lock[0] || lmtdat.lock[1]) {
      rmtdat.machine_point[3] = rmtdat.output_point[3];
      rmtdat.machine_point[4] = rmtdat.output_point[4];
      cnvbck(rmtdat.machine_point, rmtdat.cl_point);
      lmtdat.lock[0] = lmtdat.lock[1] = 0;
    }
    movf(3, rmtdat.machine_point, rmtdat.output_point);
    const bool from = iclrdt.record[3] == 3;
    if (!from) {
      if (lmtdat.restate_motion_code) {
        if (int32_t* in_force = group_current_code(2)) *in_force = 0;
        lmtdat.restate_motion_code = 0;
      }
      if (lpp(runflag::kTravelStartPending)) start_travel_statistics();
      if (lpp(runflag::kIncrementalPending)) {
        lpp(runflag::kIncrementalPending) = 0;
        incout(0);
      }
      if (lpp(runflag::kAbsolutePending) && !lmtdat.circle) {
        lpp(runflag::kAbsolutePending) = 0;
        absout(0);
      }
    }
    if (lmtdat.circle &&
        (lmtdat.circles_suppressed || !L(470) || (lpp(runflag::kCompensationStartPending) && I(958) == 4)))
      lmtdat.circle = 0;
    if (!lmtdat.circle) lcircl.helix_shift = 0;
    if (from) {
      lmtdat.from_record = 1;
      fromv();
      if (L(838) && I(766) == 1) {
        iclrdt.value_counts[0] = 0;
        if (from_preset != nullptr) from_preset();
      }
      I(880) = saved_880;
      return;
    }
    lmtdat.from_record = 0;
    if (lpp(runflag::kTextAfterTurretLoad)) {
      udtout(3, 0);
      udtout(3, 1);
    }
    // 7. to 10. The rotary checks; a move that a rotary axis cannot make in one piece is
    // split at the limit and finished from there.
    SplitMove split;
    bool circle_given_up = false;
    for (;;) {
      if (!rotary_checks(split)) break;  // repositioned: the point is finished
      // 8. The output kind: a punch press, a four-axis wire EDM, a circle, a rapid, a hole of
      // a canned cycle, a linearised multi-axis move, a lathe thread or a linear move.
      auto circle_finished = [&] {
        movf(6, rmtdat.cl_point, rmtdat.prev_cl_point);
        movf(5, rmtdat.machine_point, rmtdat.prev_machine_point);
        circle_done = true;
      };
      if (I(1424) != 0) {
        punmot();
        if (lmtdat.circle) {
          // 12. The nibbling took the circle's points.
          circle_finished();
          break;
        }
      } else if (I(1709) > 1 && !lmtdat.circle) {
        edmmot();
      } else if (lmtdat.circle) {
        if (lpp(runflag::kSlowdownRequested) || L(689)) slomot();
        cntmot();
        if (icircl.state > 0) {
          // Given up: the points again, as ordinary moves (the record may be another now).
          circle_given_up = true;
          break;
        }
        // 12. The circle took the record's points.
        circle_finished();
        break;
      } else if (lmtdat.rapid) {
        if (lmtdat.wrap && !lmtdat.multi_axis) subrot(1);
        rapmot();
      } else if (lmtdat.cycle) {
        cycmot();
      } else if ((lmtdat.multi_axis || lmtdat.polar_mode) && I(1) == 1 && I(2) != 0 && lmtdat.linearisation) {
        mlxmot();
      } else if (lmtdat.thread && I(1) == 0) {
        thdmot();
      } else {
        if (lpp(runflag::kSlowdownRequested) || L(689)) slomot();
        if (lmtdat.wrap && (!lmtdat.multi_axis || I(1426) == 0) && tool_axis_unchanged()) subrot(2);
        if (I(1709) == 1 && I(958) == 4 && lpp(runflag::kCompensationOn)) flgset(113, 0);
        linear_moves::linear_move(1, 1, I(6), 3);
      }
      // 9. The point becomes the previous point.
      if (!lmtdat.cycle && I(1079) >= 1 && I(1079) <= 3)
        rmtdat.spindle_axis_end = rmtdat.last_axis[I(1079) - 1];
      movf(6, rmtdat.cl_point, rmtdat.prev_cl_point);
      movf(5, rmtdat.machine_point, rmtdat.prev_machine_point);
      if (!split.pending) break;
      // 10. From the limit to the target.
      split.resume();
    }
    if (circle_given_up) continue;  // the same point index, as an ordinary move
    if (circle_done) break;
    imtdat.point_index += per_point;
  }
  // 11. The end of the record.
  if (!circle_done) imtdat.point_index = 0;
  // 13. The forced-Y item back; the user texts after the motion and the per-record flags.
  I(880) = saved_880;
  udtaft();
  clrflg();
}

void fromv() {
  if (I(1) == 0 && lmtdat.from_seen) return;
  lmtdat.from_seen = 1;
  lmtdat.from_in_progress = 1;
  const int32_t per_point = reals_of_a_point();
  move_point(per_point, rmtdat.cl_point, rmtdat.from_point);
  if (lmtdat.wrap && (!lmtdat.multi_axis || I(1426) == 0)) subrot(3);
  movf(3, rmtdat.machine_point, rmtdat.output_point);
  movf(3, rmtdat.machine_point, rmtdat.prev_output_point);
  movf(3, rmtdat.machine_point, rmtdat.last_axis);
  movf(6, rmtdat.cl_point, rmtdat.prev_cl_point);
  movf(5, rmtdat.machine_point, rmtdat.prev_machine_point);
  spnchk();
  setcrd(1, 1, I(6));
  // The coordinate registers count as written: the next move writes only what changes.
  const int32_t third = spindle_axis_register();
  for (int32_t r : {1, 2, third}) xcomon.out(r) = xcomon.cur(r);
  rotset(1);
  rotset(2);
  xcomon.out(17) = xcomon.cur(17);
  xcomon.out(18) = xcomon.cur(18);
  L(909) = L(910) = 0;
  move_point(per_point, rmtdat.from_point, &rppmsc.at(runflag::kHomePoint));
  lmtdat.rapid = 0;
  lmtdat.rotary_in_block = 0;
  lmtdat.from_in_progress = 0;
  for (int k = 0; k < 5; ++k) M(50 + k) = rmtdat.machine_point[k];
}

void clrflg() {
  lmtdat.full_position = 0;
  lmtdat.circle = 0;
  lmtdat.cycle_start = 0;
  lmtdat.rapid = 0;
  lmtdat.rotary_in_block = 0;
  lmtdat.event_rapid = 0;
  lpp(runflag::kTimeMode) = 0;
  L(573) = 0;
  L(700) = 0;
  L(703) = 0;
  imtdat.rapid_moves = 0;
}

void udtaft_waiting() {
  static constexpr struct { int flag, event; } kWaiting[] = {
      {runflag::kTextAfterTurretLoad, 3}, {runflag::kTextCutcom, 7}, {runflag::kTextCutcomOff, 8},
      {runflag::kTextLoad, 4},           {runflag::kTextTmark, 6}};
  for (const auto& w : kWaiting) {
    if (!lpp(w.flag)) continue;
    udtout(w.event, 2);
    lpp(w.flag) = 0;
  }
}

void set_from_preset(void (*preset)()) { from_preset = preset; }
