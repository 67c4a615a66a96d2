// Stand-ins for the routines of the motion processor that this build does not have: wire
// EDM, punch presses and NURBS. Each does the least its callers need: the plain path of a
// machine without the feature, or, where the post words rely on some output, the simplest
// form of it. The comment above each says what
// the full routine does. A test may watch the calls through standin_hook.h.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "include/cl_record.h"
#include "include/machine_data.h"
#include "include/motion_state.h"
#include "include/output_state.h"
#include "include/run_state.h"
#include "post/motion/motion.h"
#include "post/motion/motion_areas.h"
#include "post/motion/run_flags.h"
#include "post/motion/standin_hook.h"
#include "post/output/block_sink.h"
#include "post/output/messages.h"
#include "post/output/output.h"
#include "post/output/output_run.h"
#include "syss/shar/byte_helpers.h"

namespace {
StandinHook standin_hook = nullptr;

void note(std::string_view call) {
  if (standin_hook != nullptr) standin_hook(call);
}
void note(std::string_view name, int32_t value) {
  if (standin_hook != nullptr) standin_hook(std::string(name) + "(" + std::to_string(value) + ")");
}
}  // namespace

void set_standin_hook(StandinHook hook) { standin_hook = hook; }

// ---- Machining time --------------------------------------------------------------------

// The full routine computes the time of a punch-press block; here it takes none.
void puntim(double& t) { t = 0.0; }

// ---- Punch presses -----------------------------------------------------------------------

// The full routine sets up or ends the nibbling of a punch press (mode 2: off).
void punset(int32_t mode) { note("punset", mode); }

// ---- Wire EDM and NURBS ----------------------------------------------------------------

// The full routine writes the lead-in (mode 1) or lead-out (mode 2) moves of wire-EDM cutter
// compensation.
void agicut(int32_t mode) { note("agicut", mode); }
// The full routine keeps the taper values of the wire EDM for its next block: kind 3 the
// slope, 4 the second taper value.
void edmmsb(int32_t kind, double value) {
  if (standin_hook != nullptr) standin_hook("edmmsb " + std::to_string(kind) + " " + std::to_string(value));
}
// The full routine writes the NURBS motion of the NURBS words.
void nrbmot(int32_t&) { note("nrbmot"); }

// The full routine writes the held move of a wire-EDM compensation start without
// compensation; no move is held here.
void agicc() {}
