// What the tool-change, turret, spindle and machine-state post words (LOAD, SELECT, TURRET,
// SPINDL, COOLNT, FEDRAT, DELAY, THREAD, CYCLE, CLAMP) share: their run state toolrun
// (include/post_words.h) and the helpers below.
#pragma once

#include <cstdint>
#include "include/post_words.h"
#include "include/run_state.h"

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

// The tool-change words of the slots of a command: for each of the 25 slots j that the
// command's slot items enable (I(slots + j) = 1), the word address n = I(1361 + j) takes the
// address name C(282 + j) and the value R(976 + j) and is due; one that is due already is
// first written in a block of its own. The slot items of LOAD, TURRET and TMARK:
constexpr int32_t kLoadSlots = 2055, kTurretSlots = 2080, kTmarkSlots = 2105;
void tool_change_slot_words(int32_t slots);

// The whole part of a double within 32 bits (values beyond the range are clamped).
int32_t whole_part(double v);

