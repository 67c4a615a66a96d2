// Circles of the motion processor: the set-up of a circle record's move into a prepared
// circle (plane, centre, radius, direction, swept angle over every point of the circle,
// quadrant points), its output as arc blocks, full circles, straight pieces or straight
// moves along the circle, and the span measure that tells helical spans.
//
// The circle areas icircl, lcircl and rcircl of include/motion_state.h hold the prepared
// circle; icircl.state says whether the set-up succeeded (0), ended early at a helical span
// (1) or was given up (2 no plane, 4 radius, 6 too short or too flat, 78 rotary angles).
#pragma once

#include <cstdint>

// The circle kind of output: set-up, then arcs, or the state that hands the point back to
// the motion processor as an ordinary move.
void cntmot();
// Set-up of the circle of the current point: may read records ahead and take further
// motion records of the same circle into the current CL record.
void cintp();
// The two in-plane axes (1 X, 2 Y, 3 Z) of plane 1, 2 or 3; -1 and -1 for any other.
// An angle in the plane is the arc tangent of the first component over the second.
void indset(int32_t plane, int32_t& first, int32_t& second);
// Span from rcircl.start_point to rcircl.end_point: its angle, the end radius and, unless a
// HELIX waits, R(1089) the angle of a helical circle so far (0 for a flat span).
void hlxsb();

// Output of the prepared circle.
void cntset();
// One arc block to end (three machine coordinates; CL values in polar mode).
void cntout(const double* end);
// Straight moves along the circle over angle degrees to quadrant point index (1..4) or the
// end (5), from the current position.
void genpts(int32_t index, double angle);

// Output state of the arcs that lasts from one circle to the next.
struct circle_output_area {
  int32_t incremental_arcs;  // the output was switched to incremental for arcs
};
extern circle_output_area circle_output;
