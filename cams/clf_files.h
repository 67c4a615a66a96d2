// File access of the CL source converter: one small set of channel operations, shaped like
// the file-channel routines (a channel number or a negative status, 0 for success), so that
// every open, read, write and close of the converter goes through this one module.
#pragma once

#include <cstdint>

namespace clf_files {

constexpr int32_t kEndOfFile = -23;    // end of file on reading
constexpr int32_t kOpenFailed = -2;    // the file could not be opened or created
constexpr int32_t kBadChannel = -14;   // the channel is not open
constexpr int32_t kReadFailed = -24;   // a read error other than end of file
constexpr int32_t kWriteFailed = -25;  // a write did not complete
constexpr int32_t kNameTooLong = -172; // a name over 132 characters
constexpr int32_t kLineLimit = 132;    // characters returned per text line

// Opens an existing text file for reading: the channel (1 and up) or a negative status.
int32_t open_text_read(const char* name);
// Reads the next line into buf (at most kLineLimit characters, NUL-terminated; longer lines
// are cut, and *longer, when given, tells whether this one lost anything but blanks). A CR
// before the line end and a final Ctrl-Z are dropped. 0, kEndOfFile, or another negative
// status.
int32_t read_line(int32_t channel, char* buf, int32_t& length, bool* longer = nullptr);
// Back to the start of a reading channel.
int32_t rewind(int32_t channel);
// Creates a new text file that must not exist yet (no existing file or link is followed).
int32_t create_text(const char* name);
// Creates a file written through a temporary beside it: the named file appears (or is
// replaced) only when the channel is closed with keep; abandon leaves any old file as it was.
int32_t create_binary_replace(const char* name);
int32_t create_text_replace(const char* name);
// The console device as a text channel: the process's error stream.
int32_t open_console();
// Writes one line (the characters and a line end) to a text channel.
int32_t write_line(int32_t channel, const char* text, int32_t length);
// Writes 32-bit words, four bytes each in memory order, to a binary channel.
int32_t write_words(int32_t channel, int32_t count, const int32_t* words);
// Closes the channel: disposition 0 keeps the file, any other value abandons a file being
// created. The channel variable becomes -1.
int32_t close(int32_t& channel, int32_t disposition);
// 0 when the file exists, 1 when it does not.
int32_t exists(const char* name);
// Deletes the file; 0 or a negative status.
int32_t remove(const char* name);
// The size of the file in bytes, or a negative status.
int64_t size(const char* name);
// Closes every channel still open with abandon (the end of a run that did not finish).
void close_all();

}  // namespace clf_files

// One formatted message line on the error channel; its write status is not tested.
void CLF_errline(int32_t channel, const char* format, ...) __attribute__((format(printf, 2, 3)));
