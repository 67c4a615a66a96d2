// STAND-INS for the motion-processor services that the tool-change, spindle and
// machine-state post words call and that the motion processor does not define yet. Each is
// weak, so the motion processor's own routine takes its place when it is linked. The
// services with a plain result (odeven, dwlset) do their work; the others
// note the call (placeholder_log.h) and leave the state alone.
#include <string>

#include "include/cl_record.h"
#include "include/machine_data.h"
#include "include/motion_state.h"
#include "include/output_state.h"
#include "include/run_state.h"
#include "post/output/output.h"
#include "post/run/dispatch.h"
#include "post/run/handlers_tools.h"
#include "post/run/motion_iface.h"
#include "post/run/placeholder_log.h"

#define STANDIN __attribute__((weak))

STANDIN void cyparm() { placeholder_note("cyparm"); }
STANDIN void cdrill() { placeholder_note("cdrill"); }
STANDIN void cybore() { placeholder_note("cybore"); }
STANDIN void cyctap() { placeholder_note("cyctap"); }
STANDIN void punset(int32_t mode) { placeholder_note("punset(" + std::to_string(mode) + ")"); }
