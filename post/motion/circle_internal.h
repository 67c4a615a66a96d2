// What the set-up and the output of circles share inside the motion processor.
#pragma once

#include <cstdint>

#include "include/cl_record.h"

// The current record and file position as the set-up found them: a circle given up puts
// them back, so that its points go out once, as straight moves, and the records it read
// ahead are read again by the record loop.
struct HeldRecord {
  double values[kClValues];
  int32_t item_count;
  int32_t point_index;
  int32_t record_number;
  int32_t position;
  bool replaced;  // a further record of the circle took the current record's place
};

// The set-up (cintp) with what it held kept for the caller.
void circle_setup(HeldRecord& held);
void circle_give_back(const HeldRecord& held);

// The in-plane vector v (a point less the circle centre) turned about the plane normal by
// degrees in the direction of travel (against it for a negative angle).
void circle_turned(const double* v, double degrees, double* out);
// A point turned about the circle centre likewise, rounded as the output is.
void circle_turned_point(const double* p, double degrees, double* out);
// Rounding of a machine point to the machine resolution (diameter axes on the diameter).
void circle_round(double* p);
// Full circles of 360 degrees are allowed in the coordinate mode in force.
bool circle_full_allowed();
