// Machine state and code words: STOP, OPSTOP, OPSKIP, AIR, SAFETY, AUXFUN, PREFUN, SLOWDN,
// LINTOL, MCHTOL, PIVOTZ, UNITS, ORIGIN, TRANS, CHECK and CLRSRF.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "include/cl_record.h"
#include "include/machine_data.h"
#include "include/motion_state.h"
#include "include/output_state.h"
#include "include/run_state.h"
#include "post/motion/run_flags.h"
#include "post/output/output_run.h"
#include "post/commands/words.h"
#include "post/commands/handlers.h"
#include "post/commands/handlers_words.h"
#include "post/motion/motion.h"
#include "post/output/block_sink.h"
#include "post/output/listing_pages.h"
#include "post/output/messages.h"
#include "post/output/nc_files.h"
#include "post/output/output.h"

// Carries out commands that change machine state or write a code. Each handler reads the current
// command record, checks its words and values, then stores a setting or writes codes through
// flgset, setup and code_block; a form it refuses mostly ends in pp_error. Lengths are scaled by
// the factors convrt derives from the input and output units, so a change of units has to run
// convrt before later lengths are read, and lengths already stored are not rescaled.
void hwords_start() { hwords = hwords_area{}; }

void convrt() {
  const bool in_mm = L(415) != 0;
  const bool out_mm = L(416) != 0;
  constexpr double kInch = 25.4;
  // Length_factor takes a programmed length to output units: inch input with metric output gives
  // 25.4, so 2 becomes 50.8, and equal units give 1. The other factors look at the output unit
  // alone.
  rclrdt.length_factor = in_mm == out_mm ? 1.0 : (out_mm ? kInch : 1.0 / kInch);
  rclrdt.inch_factor = out_mm ? kInch : 1.0;
  rclrdt.mm_factor = out_mm ? 1.0 : 1.0 / kInch;
  rclrdt.surface_factor_1 = out_mm ? 0.30480370641307 : 1.0;
  rclrdt.surface_factor_2 = out_mm ? 1.0 : 3.2808;
  isorel.chord_tolerance = out_mm ? 0.0127 : 0.0005;
}

namespace {

constexpr int32_t kOn = 71, kOff = 72, kAuto = 88, kZaxis = 86;
constexpr int32_t kEventCode = 408;

double value(int j) { return rclrdt.values[j - 1]; }
int32_t minors() { return iclrdt.minor_word_count; }
int32_t leading_values() { return value_count_at(1); }
int32_t total_values() {
  int32_t n = 0;
  for (int k = 1; k <= minors() + 1 && k <= kClSlots; ++k) n += value_count_at(k);
  return n;
}

// AUXFUN and PREFUN: register r = n, forced, and a block of register r.
void code_word(int32_t r) {
  if (minors() != 0 || leading_values() != 1) { pp_error(6, 0); return; }
  const double n = value(1);
  // Written as a negated range test so that a value that is not a number is refused too.
  if (!(n >= 0.0 && n <= 999.0)) { pp_error(9, 2); return; }
  if (L(kRegisterFlag + r)) setup(r, r, 1);  // the earlier word still waits: its own block first
  xcomon.cur(r) = n;
  L(kRegisterFlag + r) = 1;
  code_block(r, r, kEventCode);
}

// ORIGIN and TRANS: (x, y[, z]) x factor.
void offset_vector(double* v) {
  const int32_t n = leading_values();
  // The vector is written only after this check, so a refused record keeps the old one. The
  // two-value form sets the third component to 0 instead of keeping it.
  if (minors() != 0 || (n != 2 && n != 3)) { pp_error(6, 0); return; }
  const double f = rclrdt.length_factor;
  v[0] = value(1) * f;
  v[1] = value(2) * f;
  v[2] = n == 3 ? value(3) * f : 0.0;
}

}  // namespace

void stop() { code_block(245, 1, 31, 31, kEventCode); }

void opstop() {
  // The skip setting is kept because the second form below turns it on for its own block; it is
  // put back once that block is written.
  const int32_t skip = outrun.optional_skip;
  if (I(3717) == 1) {
    flgset(244, 1);
  } else if (I(3718) == 1) {
    outrun.optional_skip = 1;
    flgset(245, 1);
  } else {
    pp_error(2, 0);
    return;
  }
  code_block(31, 31, kEventCode);
  outrun.optional_skip = skip;
}

void opskip() {
  if (minors() != 1 || total_values() != 0) { pp_error(6, 0); return; }
  const int32_t w = word_at(2);
  if (w == kOn) outrun.optional_skip = 1;
  else if (w == kOff) outrun.optional_skip = 0;
  else pp_error(3, 1);
}

void air() {
  if (leading_values() > 0) { pp_error(80, 0); return; }
  const int32_t w = word_at(2);
  // A code counts as available only when its item is 1; otherwise even ON or OFF falls through to
  // the message.
  if (w == kOn && I(3693) == 1) code_block(220, 0, 31, 31, kEventCode);
  else if (w == kOff && I(3692) == 1) code_block(219, 0, 31, 31, kEventCode);
  else pp_error(3, 2);
}

void safety() {
  if (leading_values() > 0) { pp_error(80, 0); return; }
  const int32_t w = word_at(2);
  if (w == kOn) code_block(241, 1, 31, 31, kEventCode);
  else if (w == kOff) code_block(240, 1, 31, 31, kEventCode);
  else pp_error(3, 2);
}

void auxfun() { code_word(31); }
void prefun() { code_word(32); }

void slowdn() {
  int32_t& slowdown_on = lppmsc.at(runflag::kSlowdownRequested);
  // Both flags are set before the checks, so a refused record still turns the slowdown request off
  // and counts as given.
  slowdown_on = 0;
  lppmsc.at(runflag::kSlowdownGiven) = 1;
  if (leading_values() > 0) { pp_error(80, 0); return; }
  const int32_t w = word_at(2);
  if (w == kAuto) {
    slowdown_on = 1;
    // The angle in degrees is kept as its cosine: 60 gives 0.5. Without a value R(13) keeps its
    // earlier cosine.
    if (value_count_at(2) >= 1) R(13) = std::cos(value(1) * std::numbers::pi / 180.0);
    return;
  }
  if (I(1403) == 1) {
    if (w == kOn) flgset(416, 0);
    else if (w == kOff) flgset(415, 0);
    setup(32, 32, 1);
  } else if (I(1403) == 2) {
    if (w == kOn) {
      hwords.slowdown_by_code = 1;
      xcomon.cur(53) = R(100);
    } else if (w == kOff) {
      hwords.slowdown_by_code = 0;
    }
  }
}

void lintol() {
  const int32_t w = word_at(2);
  if (minors() == 0 && leading_values() == 1) {
    // A tolerance alone also turns linearisation on, while ON and OFF leave M(40) as it was.
    M(40) = value(1) * rclrdt.length_factor;
    lmtdat.linearisation = 1;
  } else if (minors() >= 1 && w == kOn) {
    lmtdat.linearisation = 1;
  } else if (minors() >= 1 && w == kOff) {
    lmtdat.linearisation = 0;
  } else {
    pp_error(3, 0);
  }
}

void mchtol() {
  if (total_values() < 1) { pp_error(6, 0); return; }
  R(1094) = value(1) * rclrdt.length_factor;
  // The table of tolerances ends at the last R item whatever I(1668) says.
  const int32_t last = std::clamp<int32_t>(I(1668), 0, kNumR - 1115);
  for (int32_t i = 1; i <= last; ++i) {
    if (R(1115 + i) > R(1094)) { R(1095) = R(1094 + i); return; }
  }
  pp_error(107, 0);
  R(1095) = R(1094 + last + 1);
}

void pivotz() {
  if (minors() != 0 || leading_values() != 1) { pp_error(3, 0); return; }
  M(44) = value(1) * rclrdt.length_factor;
}

void units() {
  const int32_t w = word_at(2);
  if (minors() >= 1 && w == 303) L(415) = 0;
  else if (minors() >= 1 && w == 301) L(415) = 1;
  else pp_error(3, 0);
  // Runs after a refused word too, which just derives the same factors again.
  convrt();
}

void origin() { offset_vector(rmtdat.origin); }
void trans() { offset_vector(rmtdat.trans); }

void check() {
  int32_t v = 1;
  const double f = rclrdt.length_factor;
  for (int32_t k = 2; k <= minors() + 1; ++k) {
    v = 1;
    // Values lie in one list for the whole record, so the first value of word k follows those of
    // the words before it: counts 0, 2, 2 put the third word's first value at 3.
    for (int32_t j = 1; j < k; ++j) v += value_count_at(j);
    const int32_t w = word_at(k);
    int32_t axis = 0;
    // The machine's eight axis words, as the load sets them for its type (run state 2..9).
    for (int32_t i = 1; i <= 8; ++i)
      if (ippmsc.at(1 + i) == w) { axis = i; break; }
    // A refused word is passed over and the words after it are still read.
    if (axis == 0 || value_count_at(k) < 2) { pp_error(3, k); continue; }
    const double a = value(v), b = value(v + 1);
    if (axis <= 6) {
      // Axes 1 to 6 use pairs of items: axis 1 fills M(28) and M(29), axis 6 fills M(38) and
      // M(39).
      M(26 + 2 * axis) = a * f;
      M(27 + 2 * axis) = b * f;
    } else if (axis == 7) {
      R(9) = a; R(10) = b;
      // Axes 7 and 8 are kept without the length factor. The flag is 1 for 0 and 360, and 0 when
      // the first value is 400 or the second is negative.
      L(8) = (a <= 360.0 && b >= 0.0) ? 1 : 0;
    } else {
      R(11) = a; R(12) = b;
      L(9) = (a <= 360.0 && b >= 0.0) ? 1 : 0;
    }
  }
}

void clrsrf() {
  const double f = rclrdt.length_factor;
  if (minors() == 1 && word_at(2) == kZaxis && value_count_at(2) == 1 && leading_values() == 0) {
    imtdat.clearance_kind = 2;
    rmtdat.clearance[4] = value(1) * f;
    return;
  }
  double saved[5];
  for (int i = 0; i < 5; ++i) saved[i] = rmtdat.clearance[i];
  const int32_t saved_kind = imtdat.clearance_kind;
  rmtdat.clearance[0] = 0.0; rmtdat.clearance[1] = 0.0; rmtdat.clearance[2] = 1.0;
  if (minors() != 0) return;
  if (leading_values() == 1) {
    imtdat.clearance_kind = 1;
    rmtdat.clearance[3] = value(1) * f;
  } else if (leading_values() == 4) {
    const double n[3] = {value(1), value(2), value(3)};
    double u[3];
    int32_t ok = 0;
    untv3(n, ok, u);
    // A normal with no third component is refused. The fourth value is scaled by the unit factor
    // alone, not by the length of the given normal.
    if (ok == 1 && value(3) != 0.0) {
      for (int i = 0; i < 3; ++i) rmtdat.clearance[i] = u[i];
      rmtdat.clearance[3] = value(4) * f;
      imtdat.clearance_kind = 1;
    } else {
      pp_error(16, 0);
      // The normal was already overwritten above, so a refused plane has to put back all five
      // numbers and the kind.
      for (int i = 0; i < 5; ++i) rmtdat.clearance[i] = saved[i];
      imtdat.clearance_kind = saved_kind;
    }
  }
}
