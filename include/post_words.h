// Run state of the post words that lies beside the shared areas: the tool-change, turret,
// spindle and machine-state words (toolrun) and the machine-state, text, macro and
// positioning words (hwords). Plain data, so that a merging lathe can copy it whole with the
// other run areas. The motion processor reads the head in use (toolrun.first_head) for its
// alignment block.
#pragma once

#include <cstdint>
#include <type_traits>

struct toolrun_area {
  // LOAD and SELECT.
  double last_load_tool;        // T of the last LOAD (0 at the start of the run)
  double prev_selected_tool;    // the tool selected before the last SELECT/TOOL
  int32_t manual_last;          // the last LOAD was a manual change
  int32_t tool_selected;        // a tool was selected since the last LOAD
  int32_t load_under_way;       // between TOOL of a LOAD and its end
  int32_t change_pending;       // the tool change waits for the next motion block
  int32_t change_happened;      // a tool change has happened (after-change user texts)
  int32_t wire_loaded;          // LOAD/WIRE threaded the wire
  // The head toggle shared by LOAD, SELECT and TURRET.
  int32_t first_head;           // the first head is selected (set at the start of the run)
  int32_t head_changed;         // the last head word changed the head
  int32_t spindle_second_head;  // SPINDL's second-head flag
  // TURRET.
  double current_face[2];       // current face of each head
  double last_offset[2];        // X and Y offsets of the last TURRET
  double last_nose[2];          // tool-nose offsets of the last TURRET
  int32_t nose_direction[2];    // (a, b), each -1, 0 or 1
  double nose_radius;
  int32_t turret_indexed;       // a turret was indexed in this run
  int32_t restate_lead;         // the next threading move restates its lead words
  // COOLNT.
  int32_t coolant_on;
  int32_t coolant_deferred;     // the coolant code goes out with the next motion block
  int32_t deferred_coolant_code;
  // THREAD.
  double lead;                  // the thread lead, output units
  int32_t lead_defined;         // a lead was accepted in this run
  int32_t lead_variable;
  int32_t face_threading;       // 1 face, 0 turn
  int32_t fine;
  int32_t finish_given;
  double finish_value;
  // SPINDL.
  double table_speed;           // the speed of the speed table (surface speed: V)
  int32_t radius_given;         // RADIUS given in this record
  int32_t range_given;          // a range was given in this record
  int32_t sync_value;           // synchronisation value of the spindle blocks
  int32_t surface_in_metres;    // the surface speed shows SMM (the last SFM or SMM given)
};
static_assert(std::is_trivially_copyable_v<toolrun_area>);


// The start values of the run: the first head selected, the lead words to be restated.
constexpr toolrun_area toolrun_start_values() {
  toolrun_area t{};
  t.first_head = 1;
  t.restate_lead = 1;
  return t;
}

extern toolrun_area toolrun;

struct hwords_area {
  int32_t slowdown_by_code;   // SLOWDN/ON with I(1403) = 2
  int32_t loop_level;          // STLOOP/NDLOOP nesting, 0..10
  int32_t rapid_next;          // RAPID: the next motion is a rapid move
  int32_t rapid_event;         // RAPID with L(687): the rapid event
  int32_t high_speed_on;       // the NURBS prefix went out: END closes the high-speed mode
  int32_t new_section;         // END/REWIND noted a new program section
  int32_t restart_point;       // TMARK noted a restart point
  int32_t pending_taper;       // STAN/NEXT without L(828)
  int32_t wire_loaded;         // wire EDM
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
