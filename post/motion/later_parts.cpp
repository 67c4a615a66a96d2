// Routines of the motion processor that the linear and rapid moves call and whose own
// parts come later: the compensation check, the canned-cycle end, the rotary words and
// clamps, the corner slowdown and deceleration spans, and the cycle and punch times.
// Each takes the plain path of a machine without the feature. Replace each with its full
// routine when that part is built.
#include "include/machine_data.h"
#include "include/motion_state.h"
#include "include/output_state.h"
#include "post/motion/motion.h"
#include "post/output/block_sink.h"
#include "post/output/output.h"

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
void puntim(double& t) { t = 0.0; }
// Compensation vectors and grinding angle: no P, Q vectors and no grinding rotary word.
void cincut(int32_t) {}
void gricut(int32_t) {}
// Multi-axis kinematics: the fixed-rotary machine keeps the rotary angles of the machine point.
void cnvpt5(const double* p, double* q, int32_t& flag) {
  for (int k = 0; k < 3; ++k) q[k] = p[k];
  q[3] = rmtdat.machine_point[3];
  q[4] = rmtdat.machine_point[4];
  flag = 0;
}
// Multi-axis linearisation: the motion processor writes the point as a straight move.
void mlxmot() {}
// Wire-EDM held move: the compensation start writes no held move.
void agicc() {}
