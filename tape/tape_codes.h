// The code tables of the tape translator: the punch code table (text character to tape
// frame in EIA and ISO code), the tape code table (tape frame back to text character), the
// names of the code-string tokens, and the console and file helpers the routines share.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tape_codes {

// The end-of-block row of the punch code table, and the EIA end-of-block frame.
constexpr int kEobRow = 128;
constexpr uint8_t kEiaEob = 128;
constexpr uint8_t kEiaDelete = 127;
constexpr uint8_t kIsoDelete = 255;

// The frame of character code 0 to 128 (128 the EIA end of block) in EIA and ISO code. A
// character the code cannot carry punches the delete row (EIA 127, ISO 255); ISO row 128 is 0.
uint8_t eia_frame(int code);
uint8_t iso_frame(int code);
// The text character of a frame, or -1 for none. EIA: the inverse of the EIA punch column
// (frames 0, 127 and 128 are the caller's); ISO: the low seven bits of a frame of even
// parity, CAN for frame 152, none for frame 24.
int eia_char(int frame);
int iso_char(int frame);

// The code of a token name in the name list of the code set (EIA for 1, ISO for 2 and 3),
// or -1.
int code_of_name(std::string_view name, int32_t code_set);
// The control token of code 0 to 31 or 127 ("<NUL>" ... "<US>", "<DEL>"); empty otherwise.
std::string_view control_name(int code);

// The number of one bits of a frame.
int ones(int frame);

}  // namespace tape_codes

namespace tape_io {

// File types of the NC text and of the tape image, and the file layer's end of file.
constexpr int32_t kTextFileType = 31;
constexpr int32_t kImageFileType = 76;
constexpr int32_t kEndOfFile = -23;

// Console lines of the tape translator: each text as it stands on a line of its own.
void say(std::string_view text);
// The messages that wait for the operator: the text, then " ENTER RETURN TO CONTINUE" and a
// read of one answer line.
void wait_for_return();
// Whether the messages of the shared routines are shown (L(694), the unattended run, not set).
bool attended();
// A failure that waits for the operator, unless L(694): the line, the status text and the
// wait.
void tell_failure(std::string_view line, int32_t status);
// A text blank-padded or cut to width.
std::string field(std::string_view text, size_t width);
// The text without its trailing blanks.
std::string_view trimmed(std::string_view text);

// Closes a file being written so that nothing of it is kept (a replaced file keeps its old
// content); the channel becomes -1.
void abandon(int32_t& channel);

}  // namespace tape_io
