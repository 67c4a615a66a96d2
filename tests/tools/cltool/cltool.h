// What the sub-commands of cltool share besides the kit: the settings that only some of
// them take, and the state and value lines printed after a run over a CL file.
#pragma once

#include <string>
#include <string_view>

// state sub-command: the state left for the motions that follow (tools, time, feed, thread,
// cycle, spindle, part, table, faces); the settings state=NAME keep only the lines that start
// with NAME.
bool state_setting(std::string_view s);
void print_state();

// show=NAME settings: a value printed after the record loop (X(n) for an item, or origin,
// trans, clearance, loop, time, linearisation, units).
bool show_setting(std::string_view s);
void print_shown_values();
