// Writer of the binary CL file: records of 32-bit words (source line, post command, circle,
// motion, multi-axis, FINI), circles also turned into chord points.
#pragma once

#include <cstdint>

#include "cams/clf_rec.h"
#include "cams/clf_voc.h"

// A statement as the writers take it: assembled, its major word and its fields.
struct CLF_work {
  CLF_stmt stmt;
  CLF_major major;
  CLF_fields fields;
};
// Splits the statement at the line node with the writers' number and character checks; 0,
// or -1 after the messages of the checks. position receives where its fields begin.
int32_t CLF_worksplit(const CLF_line* line, const CLF_syn* syns, CLF_work* work, int32_t* position,
                      int32_t err_channel);
// Whether the statement's major word has a vocabulary entry; else "unknown major word".
bool CLF_majorknown(const CLF_voc* voc, const CLF_work* work, int32_t err_channel);

int32_t CLF_aptclf(CLF_line* list, const CLF_voc* voc, const CLF_syn* syns, int32_t out_channel,
                   int32_t err_channel);
// The number test of the writers: only digits, ".", "-" and "+", at most one of each of the
// last three (an empty field passes).
bool CLF_isnumber(const char* field);
// Whether a field that passes the number test reads as one number to its end (an empty
// field reads 0): not "1-2", "-" or ".".
bool CLF_numwhole(const char* field);
// The value of a field that passes the number test, read whole; false when it does not
// read as one number to its end.
bool CLF_numvalue(const char* field, double& value);
// Value count of a split motion statement: 3 or 6, else 0.
int32_t CLF_motvalues(const CLF_fields* fields);
// The values of a motion statement are numbers read whole; false after a message on the
// error channel for each that is not (no message when the channel is negative).
bool CLF_motnumbers(const CLF_fields* fields, int32_t line, int32_t err_channel);
// Whether the statement after a CIRCLE is a motion with 3 or 6 values, all numbers, so
// that the circle is taken (the statement's own faults are reported when a writer reaches it).
bool CLF_circlemotion(const CLF_line* next, const CLF_syn* syns);
// 14000 FINI, 5000 motion, 3000 circle, -1 nothing written, 2000 post command.
int32_t CLF_aptclass(const char* major);
// End point of a motion statement: the given values, the rest from the last point; GODLTA
// adds its first three values to the last point and rewrites its fields as absolute GOTO.
void CLF_aptpoint(double point[6], const double last[6], CLF_fields* fields);
// Linearises the circle of the current statement; see the writer's loop. With a negative
// output channel nothing is written: the run of motions is checked and merged only. On
// success the current statement is the run's last motion, circle holds its fields (a GODLTA
// made absolute), and last and point its end point.
int32_t CLF_aptcircle(int32_t out_channel, int32_t err_channel, const CLF_syn* syns,
                      int32_t multiaxis, CLF_fields* circle, double last[6], double point[6],
                      double centre[3], double axis[3], const CLF_line** previous,
                      const CLF_line** current);
