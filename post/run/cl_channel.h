// The CL file's channel: the few file operations the CL record input and the look-ahead
// need (open for reading, read 32-bit words or bytes, take bytes in place from the buffer,
// note and restore a byte position, close), over the file-channel layer (fm1000 type 21,
// fm1101, fm1100, fm_buffered_run, fm1310a, fm1311a, fm1400). All statuses are 0 or the
// negative statuses of that layer (-23 end of file, -14 a channel that is not open).
#pragma once

#include <cstdint>
#include <string_view>

#include "syss/cfix/fm.h"

// Opens a binary CL file for reading; channel receives a channel number (0 or above) or
// the negative status, status the same status or 0.
void clf_open(std::string_view name, int32_t& channel, int32_t& status);
// Reads count 32-bit words into words.
void clf_read_words(int32_t channel, int32_t count, int32_t* words, int32_t& status);
// Reads count bytes into bytes (rounded up to a multiple of 4).
void clf_read_bytes(int32_t channel, int32_t count, void* bytes, int32_t& status);
// The bytes of the file from the channel's position that its buffer holds, found with one
// lookup of the channel, and taking some of them (fm_buffered_run, fm_take_run).
inline bool clf_buffered_run(int32_t channel, FmBufferedRun& run) { return fm_buffered_run(channel, run); }
inline void clf_take_run(FmBufferedRun& run, int32_t count) { fm_take_run(run, count); }
// The byte position of the channel.
void clf_position(int32_t channel, int32_t& position, int32_t& status);
// Moves the channel to a byte position noted before (this also clears an end of file).
void clf_set_position(int32_t channel, int32_t position, int32_t& status);
// Closes the channel (kept); the channel variable becomes -1.
void clf_close(int32_t& channel, int32_t& status);
