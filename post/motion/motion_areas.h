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

// rndf (motion.h, defined in linear_output.cpp): the factors 1 / (10^-n x res) of the last two
// resolutions asked for, so that the rotary axes, which ask for theirs at every point, do not
// work them out again; next is the entry the next new resolution takes.
struct rndfct_area {
  double res[2];
  int32_t n[2];
  double factor[2];
  int32_t next;
};
extern rndfct_area rndfct;

// The tool-length adjust (tool_length.cpp): the last pre-selected T word written with
// motion, -1 before the first.
struct adjsel_area {
  double last_selection = -1.0;
};
extern adjsel_area adjsel;

// The I, J start-up of cutter compensation (gecut, standins.cpp): the record it reads ahead
// into, which keeps what the last record read left beyond the items of the next one.
struct gecutr_area {
  ClAheadRecord ahead;
};
extern gecutr_area gecutr;
