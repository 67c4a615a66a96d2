// CL record input: one raw record from the CL file (binary, or built by the ISO 4343
// reader), its items split into vocabulary words and values, and the record loop's reader
// that handles the records that only set state.
//
// A binary CL record: int32 length in bytes (this word included), int32 sequence number,
// int32 class x 1000, int32 subtype (for class 2000 the major word's code), then
// (length - 16) / 8 items of 8 bytes. An item whose first 4 bytes are 0 and whose last 4
// bytes hold 1 to 1200 is a vocabulary word; every other item is a value (a double).
#pragma once

#include <cstdint>

#include "include/cl_record.h"

constexpr int32_t kClMinRecordBytes = 16;
constexpr int32_t kClMaxRecordBytes = 1024;
constexpr int32_t kClMaxSplitItems = 63;  // items that the word and value lists can hold
constexpr int32_t kClMaxWordCode = 1200;

// The codes the reader itself looks at (the record classes are in include/cl_record.h).
constexpr int32_t kCodeIgnore = 1080;
constexpr int32_t kCodeRestor = 1081;

// Reads the next record of the CL file on channel into record (256 words); item_count out.
// A failed read, an end of file or a record whose length is outside the format prints
// "FILE READ ERROR " and "RECORD WILL BE SET TO A FINI ", then (unless unattended) the
// status text (for a length outside the format that of -38, invalid file format), and
// gives a FINI record.
void gpread(int32_t channel, int32_t* record, int32_t& item_count);

// Splits the first item_count items (at most 63) of record into the values (64), the word
// slots and their value counts (64 each; slot 1 the major word, always 0) and the number
// of minor words.
void cldata(const int32_t* record, int32_t item_count, double* values, int32_t* words, int32_t* counts,
            int32_t& minor_word_count);

// Fills the current CL record with the next record the record loop must see: a post
// command (class 2, not IGNORE or RESTOR), a motion (5) or FINI (14). Source references,
// circles, tool shapes and multi-axis switches are taken in here; IGNORE and RESTOR switch
// processing off and on.
void clread();

// Processing state of IGNORE/RESTOR (on at the start of the process).
bool cl_processing_on();
void cl_set_processing(bool on);
struct clproc_area {
  bool processing = true;  // IGNORE turns it off, RESTOR on again
};
extern clproc_area clproc;
