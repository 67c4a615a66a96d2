// Run state of the tool-change, turret, spindle and machine-state post words (LOAD, SELECT,
// TURRET, SPINDL, COOLNT, FEDRAT, DELAY, THREAD, CYCLE, CLAMP), and the helpers they share.
// Plain data, so that a merging lathe can copy it whole with the other run areas.
#pragma once

#include <cstdint>
#include <type_traits>

#include "include/run_state.h"

// The programmed feed is per revolution (lppmsc element; the motion processor reads it).
constexpr int kLppmscFeedPerRevolution = 134;
// The tool of the tool list that the machining time is added to (ippmsc element; the
// motion processor's timadd reads it).
constexpr int kIppmscCurrentTool = 68;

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
};
static_assert(std::is_trivially_copyable_v<toolrun_area>);

extern toolrun_area toolrun;

// Sets the run state to its start values (first head selected, lead words to be restated).
void toolrun_start();

// The tool word composed with the adjust value a (L(466) set: t x 10^I(165) + a; clear:
// a x 10^(I(164) - I(165)) + t) and its tool part.
double compose_tool_word(double t, double a);
double tool_part(double t);

// Adds a tool or face to the run's tool list: the count rises; up to 200 entries the number
// is stored and becomes the tool that the machining time goes to; the 201st and later give
// message 84 (field 0) and are not listed.
void tool_list_add(double number);

// ADJUST,OFF is in force: the flag that the adjust parser adjcd sets and clears (a run flag
// of the motion processor, shared with SET/ADJUST and the tool-length adjust).
bool adjust_off_in_force();

// The whole part of a double within 32 bits (values beyond the range are clamped).
int32_t whole_part(double v);

// The production-centre switches of MODE (milling and turning); TURRET calls them when a
// mode change is pending.
void stmill(int32_t& status);
void stturn(int32_t& status);
