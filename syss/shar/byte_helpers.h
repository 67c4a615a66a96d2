// Word, byte, character and bit helpers of the translated routines.
//
// Every routine takes its arguments as the calling routines hold them: counts and codes
// as 32-bit integers, word arrays by pointer, texts as blank-padded fixed-length fields
// (std::span<char> to write, std::string_view to read). Offsets are 0-based and positions
// 1-based as each routine says. A byte or character outside the caller's array or field
// is never read or written: the part of a request that falls outside is dropped.
// Every routine returns a 32-bit function value, 0 where nothing else is said.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// Copies count 32-bit words from source to target, first to last (an overlapping move to
// a higher address therefore repeats the first words, as a word-by-word loop does).
int32_t movi(int32_t count, const int32_t* source, int32_t* target);
int32_t movl(int32_t count, const int32_t* source, int32_t* target);
// Copies count 64-bit reals, first to last; source and target may be the same array.
// Inline: the motion processor copies its points with it several times a point, mostly of
// a count the compiler sees.
inline int32_t movf(int32_t count, const double* source, double* target) {
  for (int32_t i = 0; i < count; ++i) target[i] = source[i];
  return 0;
}
// Copies count bytes from the 0-based source offset to the 0-based target offset, first
// to last.
int32_t movch(int32_t count, std::span<const char> source, int32_t source_offset,
              std::span<char> target, int32_t target_offset);
// Sets count bytes of the target (from its start, or from the 0-based offset) to blanks.
int32_t movbl(int32_t count, std::span<char> target);
int32_t movblx(int32_t count, std::span<char> target, int32_t offset);

// The low byte of code stored at the 0-based offset of a text.
int32_t xlas(std::span<char> text, int32_t offset, int32_t code);
// The byte at the 0-based offset as a code 0 to 255 (0 when the offset is outside).
int32_t xlsa(std::string_view text, int32_t offset, int32_t& code);
// As xlsa, a lower-case letter giving the code of its upper-case letter.
int32_t xlsau(std::string_view text, int32_t offset, int32_t& code);
// The byte at the 0-based offset of an array of 32-bit words, in memory order.
int32_t bytld(std::span<const int32_t> words, int32_t offset, int32_t& code);
// The low byte of code stored at the 0-based byte offset of an array of 32-bit words.
int32_t bytst(std::span<int32_t> words, int32_t offset, int32_t code);
// Positions 1 to count of the text into the bytes of the word array: the text's
// character, or a zero byte beyond the text's length. Other bytes are left alone.
int32_t xlcs(std::string_view text, int32_t count, std::span<int32_t> words);
// The text set to blanks, then the first count bytes of the array copied into it (at most
// the text's length).
int32_t xlsc(int32_t count, std::span<const int32_t> words, std::span<char> text);
// Code 0 to 255 of the first character (a blank for an empty text).
int32_t xlichr(std::string_view text, int32_t& code);
// The text becomes the character with that code followed by blanks; blanks for a code
// outside 0 to 255.
int32_t xlchr(int32_t code, std::span<char> text);

// Compares count characters from the 1-based positions, lower-case letters taken as their
// upper-case letters; the function value is the code difference (a - b) of the first
// pair that differs, 0 when all agree or count is 0 or less. A position beyond a text
// reads as a blank, as a blank-padded field would.
int32_t cmbytu(int32_t count, std::string_view a, int32_t position_a, std::string_view b,
               int32_t position_b);
// 1 when the lengths are equal and the texts agree (case not counting) over that length
// from the 0-based offsets, else 0.
int32_t xlcmpu(int32_t length_a, std::string_view a, int32_t offset_a, int32_t length_b,
               std::string_view b, int32_t offset_b);

// Set, clear and test bit n of an array of 32-bit words (word n div 32, bit n mod 32).
// A bit outside the array is not touched and tests as 0.
int32_t mbtst(std::span<int32_t> bits, int32_t n);
int32_t mbtcl(std::span<int32_t> bits, int32_t n);
int32_t mbtts(std::span<const int32_t> bits, int32_t n);
// The word with its bit field of length bits at position (0 to 31) replaced by the low
// bits of value; the field is cut at bit 32.
int32_t ibin(int32_t word, int32_t position, int32_t length, int32_t value);
// The bit field of length bits at position of the word, cut at bit 32.
int32_t ibex(int32_t word, int32_t position, int32_t length);
int32_t ibex42(int32_t word, int32_t position, int32_t length);
int32_t lor(int32_t a, int32_t b);
int32_t land(int32_t a, int32_t b);

// Integer division: remainder = a - (a / b) * b with the sign of a, and the quotient
// truncated toward zero. quotient may be the same variable as a. A zero divisor gives
// quotient 0 and remainder a (and returns 1) instead of trapping.
int32_t idiv1(const int32_t& a, const int32_t& b, int32_t& quotient, int32_t& remainder);
