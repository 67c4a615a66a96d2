// The record loop of a single-stream run, the start-up codes, the look-ahead and the end
// of the NC program.
#pragma once

#include <cstdint>

#include "include/cl_record.h"

// Elements of the run modes lppmsc that the record loop reads.
constexpr int kLppmscCompensationOn = 1;            // cutter compensation is on
constexpr int kLppmscCompensationStartPending = 2;  // a wire-EDM compensation start waits

// Runs the loop up to FINI (status 0) or until a post-command handler leaves a non-zero
// status.
void contrl(int32_t& status);
// Switches the start-up codes on (inch or metric, absolute or incremental, code 430).
void strtup();
// Current position of the channel, and a return to a noted position. A failure prints
// its status text and the caller goes on.
void getpos(int32_t channel, int32_t& position);
void setpos(int32_t channel, int32_t position);

// A record read ahead, as it stands in the file (nothing handled, no unit factors).
struct ClLookAhead {
  int32_t record[kClRecordWords];
  double values[kClValues];
  int32_t words[kClSlots];   // laid out as the word list and counts of the current record
  int32_t counts[kClSlots];
  int32_t minor_word_count;
  int32_t item_count;
};
// Reads the next record of the CL file into the caller's buffers; the current CL record is
// left as it is.
void rdahed(int32_t* record, double* values, int32_t* words, int32_t* counts, int32_t& minor_word_count,
            int32_t& item_count);
inline void rdahed(ClLookAhead& a) {
  rdahed(a.record, a.values, a.words, a.counts, a.minor_word_count, a.item_count);
}
// Writes the end of the NC program.
void fini();
