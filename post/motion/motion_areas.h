// The motion processor's own state between calls beside the motion areas of
// include/motion_state.h, each read and written by its routine alone.
#pragma once

#include <cstdint>

#include "post/output/output_run.h"

// invtax: the plane codes I(2) and I(3) of the machine data as the first call found them, and
// the codes the last call left in the items. Each call starts from the kept codes; codes
// that are no longer those the last call left (machine data loaded since) are kept anew.
struct invtxs_area {
  bool kept;
  int32_t plane4, plane5;  // the kept codes
  int32_t left4, left5;    // the codes the last call left
};
extern invtxs_area invtxs;

// The tool-length adjust (tool_length.cpp): the last pre-selected T word written with
// motion, -1 before the first.
struct adjsel_area {
  double last_selection = -1.0;
};
extern adjsel_area adjsel;

// The P, Q vectors of cutter compensation (cincut, cutter_compensation.cpp), from one block
// to the next; all clear at the start of a run.
struct pq_flags_area {
  int32_t pq_repeat;        // the last block carried a start or end vector: this one repeats it
  int32_t pq_end_next;      // a CUTCOM/OFF follows the next move (end vector along the travel)
  int32_t pq_side_change;   // a CUTCOM that changes the side lies ahead
  int32_t pq_start_vector;  // the start vector against the travel goes out in this block
};
extern pq_flags_area pqflags;
