// The motion processor's own state between calls beside the motion areas of
// include/motion_state.h, each read and written by its routine alone.
#pragma once

#include <cstdint>

#include "include/motion_state.h"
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

// cnvert (kinematics.cpp): the cosine and sine of the angle (radians) of each rotary axis
// last converted, for a point whose axis keeps its angle. The angle is compared bit for bit
// (-0 and +0 have sines of their own signs).
struct rottrg_area {
  bool known[2];
  uint64_t radians[2];
  double cosine[2], sine[2];
};
extern rottrg_area rottrg;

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

// The wire-EDM lead-out: the motion processor held the last motion record before a
// CUTCOM/OFF back (its position in imtdat.cutcom_off_position), so the lead-out writes it.
inline int32_t& edm_lead_out_held() { return imtdat.edm_state[1]; }

// The NURBS output (nrbmot, nurbs.cpp): the order, the knots and the control points of the
// curve being collected, from one NURBS word to the next. Order 4 at the start and after
// every curve.
constexpr int kNurbsTable = 2000;
struct nurbs_curve_area {
  int32_t nurbs_order = 4;
  int32_t knot_count = 0;           // knots collected
  double knots[kNurbsTable] = {};   // knots[0] is 0; the k-th knot collected is knots[k]
  int32_t knots_open = 0;           // a KNOTS record was the last NURBS word
  int32_t points_expected = 0;      // control points the knots call for, 0 until the first
  int32_t point_count = 0;          // control points collected
  double control_points[kNurbsTable][3] = {};  // X, Y, Z of each
  int32_t third_axis_register = 3;  // 3 Z, 9 W or 8 V, by I(6)
};
extern nurbs_curve_area nurbs_curve;
