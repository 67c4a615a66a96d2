// The record loop of a single-stream run, the start-up codes, the look-ahead and the end
// of the NC program.
#pragma once

#include <cstdint>

#include "include/cl_record.h"
#include "post/output/output_run.h"

// Runs the loop up to FINI (status 0) or until a post-command handler leaves a non-zero
// status.
void contrl(int32_t& status);
// One record of the loop: false after FINI (the end of program has been written).
bool contrl_record(int32_t& status);
// Switches the start-up codes on (inch or metric, absolute or incremental, code 430).
void strtup();
// Current position of the channel, and a return to a noted position. A failure prints
// its status text and the caller goes on.
void getpos(int32_t channel, int32_t& position);
void setpos(int32_t channel, int32_t position);

// Reads the next record of the CL file into the caller's buffers (as it stands in the
// file: nothing handled, no unit factors); the current CL record is left as it is.
void rdahed(int32_t* record, double* values, int32_t* words, int32_t* counts, int32_t& minor_word_count,
            int32_t& item_count);
// The same into the look-ahead buffers of the block builder's interface.
inline void rdahed(ClAheadRecord& a) {
  rdahed(a.record, a.values, a.words, a.counts, a.minor_word_count, a.item_count);
}
// Connects the layers below the run to what they call back above them: the switch reader,
// the locator and the console set-up as the run links of the post words
// (post/commands/run_links.h), the RESET post word as the preset block of a FROM and the
// STOP post word as the program stop of a manual cycle in the motion processor, and the CL
// reader (clread) as the reading on of the motion processor's joined rotary moves. vpo does
// it before its initial FROM; the record loops do it again, so that a driver of the loop
// needs nothing more.
void connect_post_words();
// Connects the look-ahead of the start-of-program lines (post/output) to the CL file of
// the run: getpos, setpos and rdahed on the CL channel of the current CL record area.
void cl_look_ahead_connect();
// Writes the end of the NC program.
void fini();
