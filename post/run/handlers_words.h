// State shared by the machine-state, text, macro and positioning words. Plain data: a
// merging lathe may copy it whole.
#pragma once

#include "post/run/switches.h"

#include <cstdint>
#include <type_traits>

struct hwords_area {
  int32_t slowdown_by_code;   // SLOWDN/ON with I(1403) = 2
  int32_t loop_level;          // STLOOP/NDLOOP nesting, 0..10
  int32_t rapid_next;          // RAPID: the next motion is a rapid move
  int32_t rapid_event;         // RAPID with L(687): the rapid event
  int32_t high_speed_on;       // the last NURBS block left the high-speed mode on
  int32_t new_section;         // END/REWIND noted a new program section
  int32_t restart_point;       // TMARK noted a restart point
  int32_t pending_taper;       // STAN/NEXT without L(828)
  int32_t wire_loaded;         // wire EDM
  int32_t wire_threaded;
  // GOHOME: the CL home point, the machine home coordinates of the six home words (three
  // axes, the fourth and fifth angle, C) with a given-flag each, and whether the home point
  // is defined.
  double home_cl_point[6];
  double home_machine[6];
  int32_t home_given[6];
  int32_t home_defined;
  int32_t home_mode_change;   // GOHOME switched a production centre to turning
  // RETRCT: the kind of the last retract (0 none, 1 plane, 2 Z value, 3 FULL or QUILL),
  // the retract plane (unit normal and distance), the Z of RETRCT/ZAXIS, the in-progress
  // flag and the length of the last Z move.
  int32_t retract_kind;
  double retract_normal[3] = {0.0, 0.0, 1.0};
  double retract_distance;
  double retract_z;
  int32_t retract_in_progress;
  double retract_move_length;
};
static_assert(std::is_trivially_copyable_v<hwords_area>);

extern hwords_area hwords;

// Start values (program start).
void hwords_start();

// Loads another machine data file within the run: mode and status as for swread.
void chgmdf(int32_t mode, int32_t& status);
