// NC output and listing files: open, write and close both, the line printer, and the
// listing-line writer. Texts are blank-padded fields; channels and statuses are the
// file-channel layer's (a channel number, or a negative status).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// Opens a file: mode 0 for reading, 1 for writing by replacement through a temporary file.
// type 0 opens a text file of file type 60, type 96 a text file of type 96, any other type
// a binary file of that type. channel and status both receive the open's result. A failed
// open of the listing C(2) or the NC output C(3) is reported and turns that output off.
void ppopen(int32_t mode, std::string_view name, int32_t& channel, int32_t& status, int32_t type);
// Closes with keep; a failure is reported and waits for the Return key.
void ppclos(int32_t& channel);
// Opens the line printer named by the configuration variable `variable` (blank-padded):
// result 1 with the channel, or 2 with channel -1.
void lpcopn(int32_t& channel, std::string_view variable, int32_t& result);
// Closes the line printer; 0, or the negative status of a close or print that failed (a
// spool file whose print failed is kept, and its name is given on the console).
int32_t lpccls(int32_t& channel);
// Writes text(1..n) as one line; which 0 names the listing, 1 the NC output in a message.
void gpwrit(int32_t channel, std::string_view text, int32_t n, int32_t which);
// As gpwrit of text without its last character, a line feed that ends the line, for a
// line known to hold only codes 1 to 127 without a line feed: it goes out in one write.
void gpwrit_plain_ended(int32_t channel, std::string_view text, int32_t which);
// Writes one listing line to the destination of I(749), with the page header when due.
void prnter(std::string_view text);
// The same for a line given in parts (as BlockSink::listing_line_parts takes it): laid
// straight into the listing file's buffer where it can be.
void prnter_parts(std::string_view block, size_t values_from, std::string_view values);
// Writes one line to the line printer.
void lpcout(int32_t channel, std::string_view text, int32_t n);

// Forgets the listing state of a previous run in this process: the next listing line is
// the first of the run again, and the header lines are built afresh.
void output_start_run();

class BlockSink;
// The block builder's sink wired to these files: NC records to the NC output channel,
// listing lines through prnter, numbered messages through pp_error, and the date and time
// of the run from dtetme.
BlockSink& file_block_sink();
