// Writer of the binary CL file: records of 32-bit words (source line, post command, circle,
// motion, multi-axis, FINI), circles also turned into chord points.
#pragma once

#include <cstdint>

#include "cams/clf_rec.h"
#include "cams/clf_voc.h"

int32_t CLF_aptclf(CLF_line* list, const CLF_voc* voc, const CLF_syn* syns, int32_t out_channel,
                   int32_t err_channel);
// 14000 FINI, 5000 motion, 3000 circle, -1 nothing written, 2000 post command.
int32_t CLF_aptclass(const char* major);
// End point of a motion statement: the given values, the rest from the last point; GODLTA
// adds its first three values to the last point and rewrites its fields as absolute GOTO.
void CLF_aptpoint(double point[6], const double last[6], CLF_fields* fields);
// Linearises the circle of the current statement; see the writer's loop.
int32_t CLF_aptcircle(int32_t out_channel, int32_t err_channel, const CLF_syn* syns,
                      int32_t multiaxis, CLF_fields* circle, double last[6], double point[6],
                      double centre[3], double axis[3], const CLF_line** previous,
                      const CLF_line** current);
