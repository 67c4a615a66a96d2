// Routines of the motion processor that the linear and rapid moves call and whose own
// parts come later: the feed word, the spindle check, the tool-length adjust, the
// compensation check, the canned-cycle end, the rotary words and clamps, the corner
// slowdown and deceleration spans, and the cycle, surface-speed and punch times.
// Each takes the plain path of a machine without the feature; the feed word is the
// per-minute feed with its clamps, and a rapid takes the normal rapid set. Replace each with its full routine when that part is
// built.
#include "include/machine_data.h"
#include "include/motion_state.h"
#include "include/output_state.h"
#include "post/motion/motion.h"
#include "post/output/block_sink.h"
#include "post/output/output.h"

namespace {
double block_time_feed = 0.0;

// The rapid G code of the move: function code 1 (the normal rapid set) copied into code 16
// with its text, validity, type, modality, group, length and column.
void rapid_code() {
  const int32_t a = 1, b = 16;
  const int32_t g = I(2173 + a);
  if (I(3473 + a) == 1 && g >= 1 && g <= 100) {
    const int32_t in_force = I(7904 + g);
    if (in_force >= 1 && in_force <= 600 && C_view(493 + in_force) != C_view(493 + a)) I(7904 + g) = 0;
  }
  C_set(493 + b, C_view(493 + a));
  for (int32_t base : {2173, 2773, 3473, 4073, 4673, 5948}) I(base + b) = I(base + a);
}
}  // namespace

double& time_feed() { return block_time_feed; }

// The feed word of the coming block: per minute. A rapid move keeps the feed word and
// is timed at the rapid rate M(6).
void fedset() {
  if (lmtdat.rapid) {
    rapid_code();
    block_time_feed = M(6);
  } else {
    double f = M(1);
    int32_t r = 0;
    minmxf(M(2), M(3), f, r);
    if (r != 0) block_sink().message(60 + r, 0);
    block_time_feed = f;
    if (I(1028) != 1) I(1028) = 1;
    flgset(103, 0);
    I(162) = I(10);
    I(237) = I(11);
    C_set(32, C_view(105));
    xcomon.cur(24) = f;
    xcomon.listing[7] = f;
  }
  I(1162) = I(1688);
  if ((I(1162) == 2 || I(1162) == 3) && !lmtdat.rapid) L(916) = 1;
  if (lmtdat.feed_restate && !lmtdat.rapid) {
    lmtdat.rapid_letter_in_force = 0;
    L(916) = 1;
    lmtdat.feed_restate = 0;
  }
}

// Surface-speed spindle check: a machine without constant surface speed keeps its speed.
void spnchk() {}
// Tool-length adjust: nothing pending without an adjust register.
void adjsub(int32_t, int32_t, int32_t) {}
// Compensation codes waiting for a move.
void ccmchk(int32_t, int32_t, int32_t) {}
// Canned cycle off before a rapid.
void cyonsb() {}
// Rotary word of axis s: the rotary words come with the rotary axes.
void rotset(int32_t) {}
// Rotary clamp blocks: no automatic clamping.
void aclamp(int32_t) {}
// Corner slowdown: no slowdown code.
void slomot() {}
// Deceleration span: the block is written whole at the full feed.
void despan(int32_t x, int32_t y, int32_t t) {
  setcrd(x, y, t);
  setup(1, 75, 1);
}
void cytime(double& t) { t = 0.0; }
void sfmtim(double& t) { t = time_feed() > 0.0 ? rmtdat.move_length / time_feed() : 0.0; }
void puntim(double& t) { t = 0.0; }
