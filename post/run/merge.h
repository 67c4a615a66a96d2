// Merging lathe: two heads whose programs share one CL file. The merging mode I(1166) says
// who merges them: 1 the control (records in file order, a state per head, SELECT/HEAD
// changes the head), 2 and 3 vpo itself (the operations of the OP records in the order of
// their numbers, two operations of one number on the two heads side by side).
#pragma once

#include <cstdint>

#include "post/output/output_run.h"
#include "post/run/iso_reader.h"

// The record the pre-scan reads ahead into; it keeps what the last record read left beyond
// the items of the next one.
struct mrgscn_area {
  ClAheadRecord record;
};
extern mrgscn_area mrgscn;

// The ISO reader's statement in progress of each head (ISO 4343 input): kept with the head's
// position after each record it reads and put back when the head reads on, so that a
// statement that makes several records (AUXFUN/a,b, MOVARC chords) goes on where its head
// left it whatever the other head read meanwhile. kept is 0 until the head has read.
struct isosav_area {
  IsoStatementNote head[2];
  int32_t kept[2];
};
extern isosav_area isosav;

// Pre-scan and set-up, before the record loop of modes 1 to 3.
void intmrg();
// The record loop of modes 2 and 3: status 0 after FINI, else what a handler left.
void mrgcnt(int32_t& status);
// The OP post command: the operation number and synchronisation words of a merging lathe;
// where vpo merges, also the step to the next operation of the table.
void op();
