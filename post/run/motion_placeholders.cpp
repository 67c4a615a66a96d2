// STAND-INS for the motion processor: the motion routines note the call (see
// placeholder_log.h) and write nothing. untv3 is complete, since the CL record input relies
// on its result. Delete this file when the motion processor is in the tree.
#include <cmath>
#include <cstdio>
#include <string>

#include "include/cl_record.h"
#include "include/motion_state.h"
#include "include/run_state.h"
#include "post/run/motion_iface.h"
#include "post/run/placeholder_log.h"

void pp_motion() {
  // The record's points as the motion processor would take them: from the third value on.
  std::string note = "pp_motion subtype " + std::to_string(iclrdt.record[3]) + " points/" +
                     std::to_string(imtdat.reals_per_point);
  placeholder_note(note);
}

void agicut(int32_t mode) { placeholder_note("agicut(" + std::to_string(mode) + ")"); }

void untv3(const double* vector, int32_t& ok, double* unit) {
  const double x = vector[0], y = vector[1], z = vector[2];
  const double length = std::sqrt(x * x + y * y + z * z);
  if (!(length > isorel.zero_tolerance)) {
    ok = 0;
    unit[0] = unit[1] = unit[2] = 0.0;
    return;
  }
  ok = 1;
  unit[0] = x / length;
  unit[1] = y / length;
  unit[2] = z / length;
}

void nrbmot(int32_t&) { placeholder_note("nrbmot"); }
