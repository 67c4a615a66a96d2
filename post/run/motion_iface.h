// The motion processor's routines that the CL record input, the record loop and the
// dispatcher call. pp_motion and untv3 are the motion processor's (post/motion); agicut
// and nrbmot are stood in for by motion_placeholders.cpp until their modules land.
#pragma once

#include <cstdint>

// Processes the motion record in the current CL record (FROM, GOTO, continuation).
void pp_motion();
// Wire-EDM cutter compensation: mode 1 the lead-in with the current motion, 2 the lead-out.
void agicut(int32_t mode);
// Unit vector of a 3-vector: ok 1, or ok 0 and a zero vector when the length is not above
// the zero tolerance. vector and unit may be the same array.
void untv3(const double* vector, int32_t& ok, double* unit);
// The NURBS words; may set the dispatcher's status.
void nrbmot(int32_t& status);
