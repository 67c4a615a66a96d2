// Console reads and writes of the suite's programs.
//
// All console text goes through the Fortran run time (libf2c): list-directed writes on
// unit 6 (each record starts with the blank libf2c writes), formatted writes and reads
// with Fortran format strings on units 6 and 5, and list-directed reads. Nothing else
// in the suite writes to standard output.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace con {

// One item of a list-directed or formatted write.
struct Item {
  enum Kind { Int, Real, Text, Logical } kind;
  int32_t i = 0;
  double r = 0.0;
  std::string_view s;
  Item(int v) : kind(Int), i(v) {}
  Item(double v) : kind(Real), r(v) {}
  Item(std::string_view v) : kind(Text), s(v) {}
  Item(const char* v) : kind(Text), s(v) {}
  Item(const std::string& v) : kind(Text), s(v) {}
  static Item logical(bool v) { Item it(0); it.kind = Logical; it.i = v ? 1 : 0; return it; }
};

// Units of the run time: 5 standard input, 6 standard output, 0 the error stream.
constexpr int kStdin = 5;
constexpr int kStdout = 6;
constexpr int kStderr = 0;

// List-directed write of one text (" text" on its own line).
void write_line(std::string_view text, int unit = kStdout);
// List-directed write of several items on one record.
void write_list(std::initializer_list<Item> items, int unit = kStdout);
// Formatted write with a Fortran format such as "(A)" or "(I3,A2,A)".
// Returns false when the run time reports an error (a bad format, say).
bool write_formatted(const char* format, std::initializer_list<Item> items, int unit = kStdout);
// A text as it stands, on its own line, with no leading blank: the "(A)" write.
void write_text(std::string_view text, int unit = kStdout);

// How the read of one answer from standard input ended.
enum class Answer {
  Read,        // the answer was read
  Unreadable,  // a read error: the record does not read with the format (not a number)
  TooLong,     // characters other than blanks stand after the field the format reads
  OutOfRange,  // a number beyond what the value can hold
  End,         // end of standard input (also a terminal that can no longer be read)
};

// At most this many reads may meet the end of standard input; the next one ends the run in
// order (end_run_at_end_of_input), so that no loop over the console can go on for ever.
constexpr int kReadsAtEndOfInput = 20;

// Formatted read of one record with "(A)" into the whole field: a shorter record is
// blank-padded, a longer one cut to the field. At the end of input the field is left as
// the run time left it.
Answer read_record(std::span<char> field);
// Formatted read of one number with a format of one numeric edit descriptor, such as
// "(BN,I4)", "(I6)" or "(F14.0)", whose field is the first width characters of the record:
// the record is read whole and converted by an internal read with that format, so that an
// answer that does not fit the field is told apart from one that does.
Answer read_formatted(const char* format, int width, int32_t& value);
Answer read_formatted(const char* format, int width, double& value);
// List-directed read of one integer: it may stand anywhere on the line, lines without a
// value are passed over, and a null value ("," or "/") leaves value as it was. A number
// with decimals is a read error; one beyond 32 bits is out of range.
Answer read_list(int32_t& value);
// Writes the line "END OF INPUT: RUN TERMINATED" and ends the run in order with status 0
// (SYS_end_run): for a read that cannot give an accepted answer.
[[noreturn]] void end_run_at_end_of_input();

// Formatted read of one record of text, "(A<n>)": the answer blank-padded to n characters.
// Returns false at end of input or on a read error (out then holds blanks).
bool read_text(std::string& out, int n = 80);
// Formatted read of one integer, "(BN,I<w>)". Returns 0 when read, 1 for a record that is
// not a number or does not fit the field, -1 at end of input.
int read_int(int32_t& value, int width = 4);
// Formatted read of one real, "(BN,F<w>.0)". Statuses as read_int.
int read_real(double& value, int width = 20);
// List-directed read of one integer. Statuses as read_int.
int read_list_int(int32_t& value);

// Flushes the units written by this module (used before a child program or an exit).
void flush();

}  // namespace con
