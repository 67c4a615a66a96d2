// Run state of the block builder that the post commands set and the builder reads: the
// sequence-number modes and one-shot flags, the block-delete and first-column flags, the
// pending with-events of the user texts, the start-of-program state, the block time base
// and the save area of the forced words. Plain data: a merging lathe may copy it whole.
//
// The CL look-ahead used by the start-of-program lines is reached through ClLookAhead, so
// that the CL reader can be plugged in; until one is set the look-ahead sees an empty file.
#pragma once

#include <cstdint>
#include <type_traits>

#include "include/output_state.h"

struct outrun_area {
  // Sequence numbers (register 46).
  int32_t sequence_on;            // SEQNO/ON (true at start), SEQNO/OFF
  int32_t record_number_mode;     // SEQNO/AUTO: the number is the CL record number
  int32_t forced_sequence;        // one-shot: a number on the next block even with numbering off
  int32_t explicit_sequence;      // one-shot: register 46 holds the number for the next block
  int32_t tool_change_character;  // one-shot: the next number carries C(87)
  int32_t block_counter;          // blocks since the last number, counted up to I(135)
  double kept_counter;            // register 46 goes back to it after an explicit number
  char head_sequence_names[2][12];  // register 46's address name of each head (merging lathe)
  // Block flags.
  int32_t optional_skip;          // OPSKIP/ON: "/" in column 1 of every block
  int32_t first_column;           // one-shot: C(1106) in column 1 of the next block
  int32_t second_turret;          // the second turret (head) is in use
  // User texts: events whose with-texts go into the next ordinary block.
  int32_t with_event_count;
  int32_t with_events[16];
  // Start-of-program lines.
  int32_t date_read;              // the date and time of the run have been read
  int32_t month_number;           // 1..12, from the month name of the date
  int32_t inmm_done;              // "<INMM>" has been written in this run
  // Block time: the machining time total at the previous block.
  double last_time_total;
  // Circle-centre reference values for dropping repeated centre words (registers 4..6).
  double centre_reference[3];
  // Output flags saved by savaw for restaw.
  int32_t saved_output_flags[kNumRegisters];
};
static_assert(std::is_trivially_copyable_v<outrun_area> && std::is_standard_layout_v<outrun_area>);

extern outrun_area outrun;

// Start values of the run state (mode 0 at program start; another mode for a reload within
// the run, which keeps the sequence state and the start-of-program state).
void outrun_start(int32_t mode);
// Connects the block output to the machine data (the routines of mdata_output, outrun_start
// among them, so that intdat starts the run state): every program that writes blocks calls
// it once before its first intdat.
void connect_output_to_machine_data();

// One record read ahead: the buffers of rdahed (the record as read, its values, its word
// list with value counts, the minor word count and the item count).
struct ClAheadRecord {
  int32_t record[256];
  double values[64];
  int32_t words[64];   // slot 1 the major word (0), slot k + 1 the k-th minor word
  int32_t counts[64];  // values following slot j
  int32_t minor_word_count;
  int32_t item_count;
  int32_t record_class() const { return record[2] / 1000; }
  int32_t major_word() const { return record[3]; }
  // The words of CUTCOM/OFF: the major word CUTCOM (1007) with OFF (72) as the first minor
  // word (whether the record is a post command is the caller's test).
  bool cutcom_off_words() const { return record[3] == 1007 && minor_word_count >= 1 && words[1] == 72; }
};

// Reading ahead in the CL file: note a position, go back to it, read the next record
// (a record of class 14000 at the end or on a read failure).
class ClLookAhead {
 public:
  virtual ~ClLookAhead() = default;
  virtual int32_t getpos() = 0;
  virtual void setpos(int32_t position) = 0;
  virtual void rdahed(ClAheadRecord& record) = 0;
};

ClLookAhead& cl_look_ahead();
void set_cl_look_ahead(ClLookAhead* reader);  // nullptr: the empty file again
