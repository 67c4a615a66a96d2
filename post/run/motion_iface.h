// The motion processor's routines that the CL record input, the record loop and the
// dispatcher call. pp_motion and untv3 are the motion processor's (post/motion); agicut
// and nrbmot are stood in for by motion_placeholders.cpp until their modules land.
#pragma once

#include "post/motion/motion.h"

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

// Motion-processor services of the tool-change, spindle and machine-state post words
// (post/motion/motion.h declares those it defines). The others are stood in for by weak
// definitions in motion_standins_h15.cpp until the motion processor defines them.
void timadd(double minutes);                 // machining time of the run and the tool
void align_in_command();                     // align for a block the post command writes
void align();                                // full position in the next block after a change
void setcrd(int32_t x, int32_t y, int32_t t);  // coordinate registers from the machine point
void fedset();                               // feed word of the move being built
void gset();                                 // motion code of the move being built
void zout(double value);                     // spindle-axis move
void convpt(double* part, double* machine);  // part point (6) to machine point (5)
void cnvbck(const double* machine, double* part);
void spnchk();                               // surface speed for the next block
void aclamp(int32_t kind);                   // automatic rotary clamping
void minmxf(double max, double min, double& value, int32_t& result);
void cyparm();                               // cycle parameters after the type word
void cdrill();
void cybore();
void cyctap();
void punset(int32_t mode);
