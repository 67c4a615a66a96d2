// Merging lathe: the state of each of the two heads, saved into the head's save areas
// (include/merge_areas.h) and put back. The merged record loop (post/run/merge.h) changes
// the head between records, SELECT/HEAD within the run while the control merges.
#pragma once

#include <cstdint>

// The merging mode I(1166) is one where vpo merges (2 or 3).
bool vpo_merges();

// Saves the state of head h (1 or 2) into its save areas, and puts it back.
void savmrg(int32_t h);
void resmrg(int32_t h);
// SELECT/HEAD of head h while the control merges: the state of the head in use is saved and
// that of head h restored, when h is not the head in use already, and the second-head run
// flag follows. In the modes where vpo merges the merged loop gives every record the state
// of its head, so nothing changes here.
void merge_select_head(int32_t h);

// The address name C(item) into a save field of 12 characters (blank-padded), and back.
void save_address_name(char* to, int item);
void restore_address_name(int item, const char* from);
