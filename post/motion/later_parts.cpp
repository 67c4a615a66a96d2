// Routines of the motion processor that the linear and rapid moves call and whose own
// parts come later: the compensation check, the canned-cycle end, the rotary words and
// clamps, and the cycle and punch times.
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
void cytime(double& t) { t = 0.0; }
void puntim(double& t) { t = 0.0; }
