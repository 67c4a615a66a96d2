// NC output and listing: the files, the listing pages with their header, the title page,
// the tool list, the end report, the date of the run and the numbered messages.
//
// Texts are blank-padded fields (std::string_view to read, std::span<char> to write);
// channels and statuses are the file-channel layer's (a channel number, or a negative
// status).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// ---- NC output and listing files -------------------------------------------------------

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
void lpccls(int32_t& channel);
// Writes text(1..n) as one line; which 0 names the listing, 1 the NC output in a message.
void gpwrit(int32_t channel, std::string_view text, int32_t n, int32_t which);
// Writes one NC block to the NC output when it is on (I(750) > 0): 1 to 264 characters as
// one record, a longer block as a record of its first 264 characters and one of the rest;
// an empty block writes nothing.
void write_nc_block(std::string_view block);
// Writes one listing line to the destination of I(749), with the page header when due.
void prnter(std::string_view text);
// Writes one line to the line printer.
void lpcout(int32_t channel, std::string_view text, int32_t n);

// Forgets the listing state of a previous run in this process: the next listing line is
// the first of the run again, and the header lines are built afresh.
void output_start_run();

// ---- Listing pages, title page, tool list, end report and date ------------------------

// The date (9 characters: day, month name, two-digit year) and the time (hour:minute in an
// 8-character field) of now, from the clock.
void dtetme(std::span<char> date, std::span<char> time);
void header();
void title();
void toolst();
void tlprnt(std::string_view line);
void endmsg();
// The value as left-aligned text with d decimals and the decimal-point character I(8014).
void xrealc1(double value, int32_t d, std::span<char> text);

// The block letters of the title page: 20 rows of 83 columns (V, P and O side by side).
constexpr int kTitleRows = 20;
constexpr int kTitleColumns = 83;
std::string_view title_row(int row);  // row 1..20

// ---- Numbered messages ------------------------------------------------------------------

constexpr int kMessageCount = 129;
constexpr int kMessageLength = 132;
// Message n (1..129) about the current CL record; field 0 means no field number, any other
// value f prints the field number f - 1. A number outside 1..129 is an internal error.
void pp_error(int32_t n, int32_t field);
// The 132-character entry n (1..129) of the message table.
std::string_view message_text(int32_t n);
