// Stand-ins for routines of the motion processor that the moves and the dispatcher call:
// the compensation check, the canned-cycle end, the rotary clamps, the repositioning for a
// rotary solution change, the linearised multi-axis move, the corner slowdown and
// deceleration spans, and the cycle and punch times. Each takes the plain path of a
// machine without the feature; a move it cannot make as asked gets a message.
#include "include/machine_data.h"
#include "include/motion_state.h"
#include "include/output_state.h"
#include "post/motion/motion.h"
#include "post/output/block_sink.h"
#include "post/output/output.h"
#include "syss/shar/byte_helpers.h"

// Compensation codes waiting for a move.
void ccmchk(int32_t, int32_t, int32_t) {}
// Canned cycle off before a rapid.
void cyonsb() {}
// Repositioning for a change of the rotary solution: retract, turn to the other solution
// and re-engage. Not made here: the move goes on in the new solution, with message 119.
void rotopp(int32_t& res) {
  res = 0;
  block_sink().message(119, 0);
}
// Linearised multi-axis move, subdivided until the tool path keeps the tolerance. Not made
// here: the move is written whole, with message 42.
void mlxmot() {
  block_sink().message(42, 0);
  movf(3, rmtdat.machine_point, rmtdat.output_point);
  linmot(1, 1, I(6), 3);
}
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
void puntim(double& t) { t = 0.0; }
