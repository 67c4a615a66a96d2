// Lathe threading: the point armed by THREAD written as one threading block (the spindle
// in RPM mode, the lead words, the threading G code and M code, the coordinates and the
// machining time), and the thread check of a control that makes the approach and the
// return itself, which drops the motion records of both.
#include <algorithm>
#include <cmath>

#include "include/cl_record.h"
#include "include/machine_data.h"
#include "include/motion_state.h"
#include "include/output_state.h"
#include "post/motion/look_ahead.h"
#include "post/motion/motion.h"
#include "post/output/block_sink.h"
#include "post/output/output.h"
#include "post/output/output_run.h"
#include "include/post_words.h"
#include "syss/shar/byte_helpers.h"

ThreadCheckArea thread_check_area;

namespace {

constexpr double kPi = 3.141592653589793;

// The word address of the spindle speed (25 when the machine data names none).
int32_t spindle_address() { return I(667) >= 1 && I(667) <= kNumRegisters ? I(667) : 25; }

// The sign of the spindle word: with direction codes (L(475)) the word is positive and the
// spindle-on code goes with it; otherwise the sign R(899) carries the direction.
double spindle_direction() {
  if (L(475)) {
    flgset(122, 1);
    return 1.0;
  }
  return std::trunc(R(899));
}

// The address characters and format of a lead word: name C(name) with total digits and
// decimal places, for word address a.
void lead_format(int32_t a, int32_t name, int32_t digits, int32_t decimals) {
  C_set(kRegisterName + a, C_view(name));
  I(kRegisterDigits + a) = digits;
  I(kRegisterDecimals + a) = decimals;
}

}  // namespace

void thdmot() {
  const int32_t s = spindle_address();
  double* out = rmtdat.output_point;
  const double* prev = rmtdat.prev_output_point;
  // 1. The thread needs a turning spindle.
  if (!lspndt.on) {
    block_sink().message(94, 0);
    const double d = spindle_direction();
    lspndt.css = 0;
    xcomon.cur(s) = d * rspndt.word_value;
    lspndt.on = 1;
    flgset(114, 1);
    setup(s, s, 1);
  }
  // 2. Surface speed: the thread is cut at the speed of its radius, at most R(84).
  if (lspndt.css) {
    flgset(114, 0);
    const double r = std::max(std::fabs(xcomon.cur(2)), M(41));
    const double v = rspndt.surface_speed;
    rspndt.rpm = rnd(L(416) ? 500.0 * v / (kPi * r) : 6.0 * v / (kPi * r), 0);
    if (rspndt.rpm > R(84)) rspndt.rpm = R(84);
    const double d = spindle_direction();
    xcomon.cur(s) = d * rspndt.rpm;
    L(kRegisterFlag + s) = 1;
    setup(37, 37, 1);
  }
  // 3. A speed above the threading maximum is reduced to it.
  if (rspndt.rpm > R(84)) {
    block_sink().message(89, 0);
    rspndt.rpm = R(84);
    rspndt.word_value = rspndt.rpm;
    if (L(411)) {
      double speed = R(84);
      rpmtbl(speed, rspndt.word_value);
    }
    xcomon.cur(s) = rspndt.word_value;
    spindle_speed() = rspndt.rpm;
    flgset(114, 0);
    setup(s, s, 0);
    setup(37, 37, 1);
  }
  // 4. 5. The travel without the spindle axis, and the feed of the thread.
  const double lead = toolrun.lead;
  double t = 0.0;
  discal(4, out, prev, t);
  t = std::max(t, M(22));
  time_feed() = lead * rspndt.rpm;
  const bool turn = toolrun.face_threading == 0;
  const bool forced = toolrun.restate_lead != 0;
  const bool force_leads = forced || L(566);
  if (I(712) == 1) {
    // 6. I and K: the lead along the thread's axis, and the other axis's share of it.
    const double d1 = out[0] - prev[0];
    const double d2 = out[1] - prev[1];
    double a, b;
    if (turn) {
      a = lead;
      b = std::fabs(d2 * lead / std::max(std::fabs(d1), M(41)));
      if (b < M(22)) b = 0.0;
    } else {
      b = lead;
      a = std::fabs(d1 * lead / std::max(std::fabs(d2), M(41)));
      if (a < M(22)) a = 0.0;
    }
    xcomon.cur(20) = a;
    xcomon.cur(19) = b;
    if (L(565)) {
      if (force_leads) L(911) = L(912) = 1;
    } else {
      if (a != 0.0 && force_leads) L(912) = 1;
      if (b != 0.0 && force_leads) L(911) = 1;
    }
  } else if (I(712) == 2) {
    // 7. E or F: one lead word, with the FINISH address when FINISH was given.
    xcomon.cur(19) = lead;
    if (force_leads) L(911) = 1;
    if (toolrun.finish_given) lead_format(19, 92, I(979), I(980));
    else lead_format(19, 94, I(1029), I(1030));
  }
  if (toolrun.lead_variable) {
    // 8. The variable-lead modifier from the lead at the end of the travel. The thread's
    // own lead is kept: the next pass starts from it again.
    t = std::max(t, M(41));
    const double e = R(85) * t + lead;
    const double modifier = std::fabs((e * e - lead * lead) / 2.0 * t);
    lead_format(22, 93, I(1077), I(1078));
    xcomon.cur(22) = rnd(modifier, 4);
    L(914) = 1;
  }
  if (toolrun.fine) {
    // 9. The fine modifier.
    t = std::max(t, M(41));
    double w = toolrun.finish_value * t * 0.8192 / (t * 100.0);
    if (L(416)) w /= 2.0;
    if (!L(438)) w += xcomon.out(1);
    xcomon.cur(21) = rnd(w, I(234));
    setup(21, 21, 0);
  }
  // 10. Leads written as their reciprocals.
  if (I(1394) == 1) {
    xcomon.cur(19) = 1.0 / std::max(xcomon.cur(19), M(41));
    if (I(712) == 1) xcomon.cur(20) = 1.0 / std::max(xcomon.cur(20), M(41));
  }
  // 11. 12. The lead words and the codes.
  setup(19, 20, 0);
  flgset(58, 0);
  if (L(557)) flgset(turn ? 265 : 266, forced || !L(567) ? 1 : 0);
  // 13. The block.
  double length = 0.0;
  discal(4, out, prev, length);
  setime();
  spnchk();
  setcrd(1, 1, 0);
  setup(1, 2, 0);
  setup(33, 33, 1);
  // 14. One block per THREAD.
  toolrun.restate_lead = 0;
  movf(6, rmtdat.cl_point, rmtdat.prev_cl_point);
  movf(5, rmtdat.machine_point, rmtdat.prev_machine_point);
  movf(3, out, rmtdat.prev_output_point);
  xcomon.out(4) = xcomon.cur(4);
  xcomon.out(5) = xcomon.cur(5);
  lmtdat.thread = 0;
  toolrun.fine = 0;
}

void thdchk(int32_t& answer) {
  answer = 0;
  ClLookAhead& cl = cl_look_ahead();
  ClAheadRecord r;
  double* start = thread_check_area.start_point;
  if (!lmtdat.thread_check) {
    // 1. The record just before a THREAD that starts a thread is the approach: dropped.
    const int32_t noted = cl.getpos();
    for (;;) {
      cl.rdahed(r);
      if (r.record_class() == ahead::kSource) continue;
      const int32_t first = r.minor_word_count >= 1 ? r.words[1] : 0;
      if (r.record_class() == ahead::kPost && r.major_word() == 1036 && (first == 81 || first == 80 || first == 71)) {
        lmtdat.thread_check = 1;
        movf(3, rmtdat.prev_cl_point, start);
        answer = 1;
      }
      break;
    }
    cl.setpos(noted);
    return;
  }
  if (lmtdat.thread) return;  // 3. the threading record itself
  // 2. After the thread: this record is the retract, and a return to the start of the
  // approach is dropped with it.
  lmtdat.thread_check = 0;
  answer = 1;
  const int32_t noted = cl.getpos();
  for (;;) {
    cl.rdahed(r);
    const int32_t kind = r.record_class();
    if (kind == ahead::kMotion) {
      double p[3];
      if (ahead_values(r, 2, 3, p)) {
        for (double& c : p) c *= rclrdt.length_factor;
        if (peqztl(p[0], start[0], M(41)) && peqztl(p[1], start[1], M(41)) && peqztl(p[2], start[2], M(41))) {
          // The cycle ends where the approach began: the next move, and the next pass's
          // lead words, are measured from there.
          movf(3, start, rmtdat.prev_cl_point);
          double q[5];
          convpt(rmtdat.prev_cl_point, q);
          movf(3, q, rmtdat.prev_machine_point);
          movf(3, q, rmtdat.prev_output_point);
          return;  // the CL file stays after the return
        }
      }
      break;
    }
    if (kind == ahead::kCircle || kind == ahead::kMultiAxis || kind == ahead::kFini) break;
    if (kind == ahead::kPost && r.major_word() != 5 && r.major_word() != 1009) break;
  }
  cl.setpos(noted);
}
