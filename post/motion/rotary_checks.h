// The rotary checks that the motion dispatcher makes for each feed move once a rotary
// solution exists (rotary_limits.cpp): a change of the rotary solution is made by cutting
// the move at the limit of the old solution, or repositioned (rotopp); a rotary axis that
// would leave its travel goes to its limit first. The piece to the limit is written as a
// move of its own, then the move goes on from there to its target.
#pragma once

#include <cstdint>

// A move cut at a rotary limit: the target kept while the piece to the limit is written.
struct SplitMove {
  bool pending = false;  // the machine point stands at a limit: that piece is written first
  // The axes already cut at their limit for this point (bit 1 the 4th, bit 2 the 5th): each
  // is cut once at most, so that a point is written in at most three pieces.
  int32_t axes_cut = 0;
  double machine[5];
  double cl[6];
  int32_t solution = 0;

  // The target points back, to go on from the limit to them. w: rmtdat (machine, CL and
  // output point), I(1636), L(821).
  void resume();
};

// The checks for the current point, before its kind of output. false when the repositioning
// of a solution change finished the point. r, w: rmtdat, imtdat.solution_chosen, I(1636),
// R(1241..1245), L(821) (cleared), the blocks of the repositioning.
bool rotary_checks(SplitMove& split);
