// The file operations the machine data files need, in the form of the file-channel layer:
// open a binary or a text file by name with an access code and a file type, read and
// write 32-bit words and 16-bit halfwords, read a text line (with a raised line limit),
// and close with keep (0) or abandon (any other disposition). Statuses are the layer's:
// the channel (0 or more) from an open, 0 from a transfer, -23 at end of file, other
// negative values for failures.
// mdf_channel.cpp carries them over the channel routines (fm1000, fm1010, fm1101, fm1107,
// fm1201, fm1110, fm1441, fm1400, fm1840).
#pragma once

#include <cstdint>
#include <span>

#include "syss/shar/cmsg.h"

namespace mdf_channel {

int32_t open_binary(const cmsg& name, int32_t access, int32_t type);
int32_t open_text(const cmsg& name, int32_t access, int32_t type);
int32_t read_words(int32_t channel, int32_t* words, int32_t count);
int32_t read_halfwords(int32_t channel, int16_t* halves, int32_t count);
// One word, or -23 when no byte is left and -157 when fewer than its four bytes are.
int32_t read_word_or_end(int32_t channel, int32_t& word);
int32_t write_words(int32_t channel, const int32_t* words, int32_t count);
// One text line: at most buffer.size() characters stored, the rest of a longer line
// skipped; a CR before the LF dropped; 0 and the length, or -23 at end of file.
int32_t read_line(int32_t channel, std::span<char> buffer, int32_t& length);
// Raises (or lowers) the longest line a read returns.
int32_t set_line_limit(int32_t channel, int32_t limit);
// Closes and sets channel to -1; the status of the close.
int32_t close(int32_t& channel, int32_t disposition);
// The name taken as a logical name of the given file type (the layer's fm1840).
int32_t translate_logical(const cmsg& name, int32_t type, cmsg& result);

}  // namespace mdf_channel
