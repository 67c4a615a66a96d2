// Merging lathe: two heads whose programs share one CL file. The merging mode I(1166) says
// who merges them: 1 the control (records in file order, a state per head, SELECT/HEAD
// changes the head), 2 and 3 vpo itself (the operations of the OP records in the order of
// their numbers, two operations of one number on the two heads side by side).
#pragma once

#include <cstdint>

// Pre-scan and set-up, before the record loop of modes 1 to 3.
void intmrg();
// The record loop of modes 2 and 3: status 0 after FINI, else what a handler left.
void mrgcnt(int32_t& status);
// Saves the state of head h (1 or 2) into its save areas, and puts it back.
void savmrg(int32_t h);
void resmrg(int32_t h);
// SELECT/HEAD of head h while the control merges: the state of the head in use is saved and
// that of head h restored, when h is not the head in use already, and the second-head run
// flag follows. In the modes where vpo merges the merged loop gives every record the state
// of its head, so nothing changes here.
void merge_select_head(int32_t h);
