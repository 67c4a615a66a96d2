// Cycle simulation: a canned cycle the machine has no code for, written hole by hole as
// ordinary moves: the rapid approach to the clearance level, the feed to depth (in pecks for
// deep and break-chip drilling), the dwells, the spindle stop, reversal or orientation the
// cycle needs at the bottom, and the retract.
#include <cmath>

#include "include/machine_data.h"
#include "include/motion_state.h"
#include "include/output_state.h"
#include "include/run_state.h"
#include "post/motion/cycle_terms.h"
#include "post/motion/motion.h"
#include "post/motion/run_flags.h"
#include "post/output/block_sink.h"
#include "post/output/output.h"

namespace {

// The STOP post word, connected by the run (set_program_stop).
void (*program_stop)() = nullptr;

// More pecks than this to one depth are taken for bad input rather than written.
constexpr double kMostPecks = 1e6;

void message(int32_t n) { block_sink().message(n, 0); }

// The spindle word's address I(667), 0 when it names none.
int32_t spindle_word() { return I(667) >= 1 && I(667) <= kNumRegisters ? I(667) : 0; }

// What a hole changes and puts back: the programmed feed and its per-revolution flag, and
// the spindle's direction, speed in rpm and word.
struct Kept {
  double feed;
  int32_t per_revolution;
  double direction;
  double rpm;
  double word;
};

// The block of the spindle codes, named by the spindle event: the registers from the spindle
// word to the M word, or the spindle word alone.
void spindle_block(bool word_alone = false) {
  if (L(687)) stevnt(8, 0, C_view(408));
  const int32_t w = spindle_word();
  if (word_alone) setup(w, w, 1);
  else setup(w >= 1 && w <= 31 ? w : 31, 31, 1);
}

// The spindle at speed 0: the word left out of the blocks, and no speed in force.
void spindle_at_rest() {
  spindle_speed() = 0.0;
  if (const int32_t w = spindle_word()) xcomon.cur(w) = xcomon.out(w) = 0.0;
}

// The spindle stops by code 125 in a block of its own.
void spindle_stop() {
  flgset(125, 1);
  spindle_at_rest();
  spindle_block();
}

// The spindle word at the kept speed, forced for the next block.
void spindle_speed_again(const Kept& kept) {
  spindle_speed() = kept.rpm;
  if (const int32_t w = spindle_word()) {
    xcomon.cur(w) = kept.word;
    L(892 + w) = 1;
  }
}

// The spindle turns the other way at the kept speed; the codes wait for the next block.
void spindle_reverse(const Kept& kept) {
  if (R(899) != R(897)) {
    flgset(124, 1);
    R(899) = R(897);
  } else {
    flgset(123, 1);
    R(899) = R(896);
  }
  spindle_speed_again(kept);
}

// A dwell of t seconds in a block of its own, where the machine can dwell.
void dwell(double t) {
  if (I(786) == 1) {
    dwlset(t);
    if (L(687)) stevnt(8, 0, C_view(410));
    setup(30, 30, 1);
  } else if (I(786) == 2) {
    message(2);
  }
}

// A feed move along the spindle axis to the level z, at the hole.
void feed_to(double z) {
  const int32_t a = cycle::axis();
  lmtdat.rapid = 0;
  lmtdat.event_rapid = 0;
  for (int k = 0; k < 3; ++k) rmtdat.output_point[k] = rcycdt.hole[k];
  rmtdat.output_point[a - 1] = z;
  linmot(a == 1 ? 1 : 0, a == 2 ? 1 : 0, a == 3 ? I(6) : 0, 0);
}

}  // namespace

void set_program_stop(void (*stop)()) { program_stop = stop; }

void cycsim() {
  const int32_t a = cycle::axis();
  const double s = cycle::sign();
  const double* P = rcycdt.hole;
  const double level_r = rcycdt.clearance_level;
  const double level_f = rcycdt.bottom_level;
  const double level_t = rcycdt.retract_level;
  const int32_t type = icycdt.cycle_type;
  const int32_t subtype = icycdt.subtype;
  const bool tapping = type == 3;
  const bool nodrag = type == 2 && subtype == 5;
  const bool drag = type == 2 && subtype == 4;
  const bool manual = type == 5 || (type == 2 && subtype == 6);
  int32_t& per_revolution = lppmsc.at(runflag::kFeedPerRevolution);
  // 1. The feed, its mode, the spindle direction and speed in force, kept for the end.
  const int32_t w = spindle_word();
  const Kept kept{M(1), per_revolution, R(899), spindle_speed(), w != 0 ? xcomon.cur(w) : 0.0};
  const bool spindle_codes = I(807) == 1;
  // 2. A dwell in revolutions becomes seconds at the speed in force.
  if (lcycdt.dwell_revolutions) {
    rcycdt.dwell = cycle::seconds_of_revolutions(rcycdt.dwell);
    lcycdt.dwell_revolutions = 0;
  }
  const bool dwell_given = lcycdt.dwell_given != 0;
  // 3. The approach at rapid to the clearance level over the hole, unless the tool is there.
  bool there = rmtdat.prev_machine_point[a - 1] == level_r;
  for (int k = 0; k < 3; ++k)
    if (k != a - 1 && rmtdat.prev_machine_point[k] != P[k]) there = false;
  if (!there) {
    for (int k = 0; k < 3; ++k) rmtdat.output_point[k] = P[k];
    rmtdat.output_point[a - 1] = level_r;
    rapmot();
  }
  // 4. The second clearance of an ISO 4343 cycle.
  if (lcycdt.second_clearance) zout(level_r - s * rcycdt.iso_clearance);
  // 5. The feed: per revolution for tapping, else as the cycle feed is.
  per_revolution = tapping || ippmsc.at(runflag::kCycleFeedPerRevolution) == 1 ? 1 : 0;
  // 6. The feed to depth, in pecks for deep and break-chip drilling. A peck step that makes no
  // progress, or more pecks than any machine makes, is drilled as a plain drill.
  bool pecking = type == 1 && (subtype == 1 || subtype == 2);
  const double step = std::fabs(rcycdt.step[0]);
  if (pecking && !(step >= M(41))) {
    message(25);
    pecking = false;
  } else if (pecking && std::fabs(level_f - P[a - 1]) / step > kMostPecks) {
    message(9);
    pecking = false;
  }
  if (pecking) {
    double z = P[a - 1] - s * step;
    for (;;) {
      const bool last = s * z < s * level_f || std::fabs(z - level_f) <= M(41);
      if (last) z = level_f;
      feed_to(z);
      if (dwell_given) dwell(rcycdt.dwell);
      else if (subtype == 2) dwell(1.0);
      if (last) break;
      if (subtype == 1) {
        zout(level_r);
        zout(z + s * rcycdt.rapto);
      }
      z -= s * step;
    }
  } else {
    feed_to(level_f);
  }
  // 7. At the bottom, by cycle; the retract at feed or at rapid.
  const bool rapid_out = lcycdt.rapout && lcycdt.norevr;
  bool retract_at_feed = false;
  if (tapping) {
    if (!rapid_out && spindle_codes) {
      spindle_stop();
      spindle_reverse(kept);
    }
    retract_at_feed = !rapid_out;
  } else if (nodrag) {
    if (dwell_given) dwell(rcycdt.dwell);
    if (spindle_codes) {
      xcomon.cur(56) = rcycdt.orient_angle;
      L(892 + 56) = 1;
      flgset(218, 1);
      spindle_at_rest();
      L(892 + 9) = 1;
      spindle_block();
    }
    // Off the wall of the bore, in the plane: X, or Y when the spindle axis is X.
    double q[3] = {P[0], P[1], P[2]};
    q[a == 1 ? 1 : 0] += rcycdt.nodrag_shift;
    xyout(q);
  } else if (manual || drag) {
    if (spindle_codes) {
      if (L(475)) {
        spindle_stop();
      } else if (w != 0) {
        xcomon.cur(w) = R(898);
        L(892 + w) = 1;
        spindle_block(true);
      }
    }
    if (manual) {
      // The operator takes over at the bottom: the spindle is off and the program stops.
      lspndt.on = 0;
      if (program_stop != nullptr) program_stop();
      lcycdt.restart = 0;
      M(1) = kept.feed;
      per_revolution = kept.per_revolution;
      return;
    }
  } else if (type == 2) {
    retract_at_feed = true;
  }
  // 8. A dwell at the bottom.
  if (dwell_given && !tapping && !pecking && !nodrag) dwell(rcycdt.dwell);
  // 9. The retract to the retract level when it lies above the clearance level.
  const double out = s * level_r < s * level_t ? level_t : level_r;
  if (retract_at_feed) feed_to(out);
  else zout(out);
  // 10. After the retract: a tap turns forward again; a bore whose spindle stopped or turned
  // to its orientation starts it again as it was, and a bore without drag moves back over the
  // hole.
  if (tapping && !rapid_out && spindle_codes) {
    spindle_stop();
    spindle_reverse(kept);
    spindle_block();
  } else if ((nodrag || drag) && spindle_codes) {
    R(899) = kept.direction;
    spindle_speed_again(kept);
    flgset(R(899) == R(896) ? 123 : 124, 1);
    spindle_block();
  }
  if (nodrag) xyout(P);
  // 11. The hole is made: the feed and its mode in force again.
  lcycdt.restart = 0;
  M(1) = kept.feed;
  per_revolution = kept.per_revolution;
}
