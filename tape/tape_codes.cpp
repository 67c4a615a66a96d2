// The punch code table, the tape code table and the token names, and the console and file
// helpers of the tape routines.
#include "tape/tape_codes.h"

#include <array>
#include <bit>

#include "include/machine_data.h"
#include "syss/cfix/fm.h"
#include "syss/console/console.h"
#include "syss/shar/text_helpers.h"
#include "tape/tape.h"

namespace tape_codes {
namespace {

// One character and its punched frame; the same rows feed the punching column and the reading
// table, so a change here affects both directions.
struct EiaRow {
  char character;
  uint8_t frame;
};
// The EIA column: odd parity on the fifth track. Every character not listed punches the
// delete row.
constexpr EiaRow kEiaRows[] = {
    {'\0', 0},   {'\t', 62},  {' ', 16},
    {'0', 32},   {'1', 1},    {'2', 2},    {'3', 19},   {'4', 4},    {'5', 21},   {'6', 22},
    {'7', 7},    {'8', 8},    {'9', 25},
    {'A', 97},   {'B', 98},   {'C', 115},  {'D', 100},  {'E', 117},  {'F', 118},  {'G', 103},
    {'H', 104},  {'I', 121},
    {'J', 81},   {'K', 82},   {'L', 67},   {'M', 84},   {'N', 69},   {'O', 70},   {'P', 87},
    {'Q', 88},   {'R', 73},
    {'S', 50},   {'T', 35},   {'U', 52},   {'V', 37},   {'W', 38},   {'X', 55},   {'Y', 56},
    {'Z', 41},
    {'#', 11},   {'$', 148},  {'%', 91},   {'&', 14},   {'(', 76},   {')', 47},   {'*', 152},
    {'+', 112},  {',', 59},   {'-', 64},   {'.', 107},  {'/', 49},
    {'=', 140},  {'?', 158},  {'@', 143},  {'[', 176},  {']', 162},
};

// Rows 0 to 127 are character codes and the extra row is the end of block. The delete fill comes
// first so that the listed characters overwrite it; lower-case letters, which are not listed, keep
// it.
constexpr std::array<uint8_t, 129> make_eia_column() {
  std::array<uint8_t, 129> column{};
  for (auto& f : column) f = kEiaDelete;
  for (const EiaRow& r : kEiaRows) column[static_cast<unsigned char>(r.character)] = r.frame;
  column[kEobRow] = kEiaEob;
  return column;
}

// Sets the eighth bit when the seven-bit code has an odd number of ones: "A" (65, two ones) stays
// 65, "C" (67, three ones) becomes 195.
constexpr std::array<uint8_t, 129> make_iso_column() {
  std::array<uint8_t, 129> column{};
  for (int c = 0; c < 128; ++c)
    column[c] = static_cast<uint8_t>(std::popcount(static_cast<unsigned>(c)) % 2 != 0 ? c + 128 : c);
  column[12] = 255;  // FF
  column[24] = 152;  // CAN
  column[kEobRow] = 0;
  return column;
}

// Inverts the rows: a frame that no row punches stays -1, meaning it has no character.
constexpr std::array<int16_t, 256> make_eia_characters() {
  std::array<int16_t, 256> chars{};
  for (auto& c : chars) c = -1;
  for (const EiaRow& r : kEiaRows) chars[r.frame] = static_cast<unsigned char>(r.character);
  chars[14] = -1;  // the EIA "&" reads back as its octal token
  return chars;
}

// Accepts frames with an even number of ones and drops the eighth bit, so 195 gives 67 while 67
// alone gives -1.
constexpr std::array<int16_t, 256> make_iso_characters() {
  std::array<int16_t, 256> chars{};
  for (int f = 0; f < 256; ++f)
    chars[f] = std::popcount(static_cast<unsigned>(f)) % 2 == 0 ? static_cast<int16_t>(f & 127) : int16_t{-1};
  // Mirrors the CAN exception of make_iso_column: 152 has three ones and would fail the parity
  // test, while 24 would pass it.
  chars[24] = -1;
  chars[152] = 24;
  return chars;
}

// Evaluated at compile time, so an index outside a table stops the build.
constexpr auto kEiaColumn = make_eia_column();
constexpr auto kIsoColumn = make_iso_column();
constexpr auto kEiaCharacters = make_eia_characters();
constexpr auto kIsoCharacters = make_iso_characters();

struct Name {
  std::string_view name;
  int code;
};
// Codes here are rows of the EIA column: 128 selects the end of block, and 127 has no row of its
// own in kEiaRows, so it punches the delete row.
constexpr Name kEiaNames[] = {{"NUL", 0}, {"EOB", 128}, {"DEL", 127}};
// The ISO and seven-bit names: NUL, ^A to ^G, BS, TAB, LF, VTAB, FFEED, CR, ^N to ^Z, ESC,
// FS, GS, RS, US (codes 0 to 31) and DEL (127).
constexpr std::string_view kControlNames[32] = {
    "NUL", "^A", "^B", "^C", "^D", "^E", "^F", "^G", "BS", "TAB", "LF", "VTAB", "FFEED", "CR", "^N", "^O",
    "^P",  "^Q", "^R", "^S", "^T", "^U", "^V", "^W", "^X", "^Y", "^Z", "ESC",  "FS",    "GS", "RS", "US",
};
// Must stay in step with kControlNames, index by index, so that a token written for a code is read
// back as the same code.
constexpr std::string_view kControlTokens[32] = {
    "<NUL>", "<^A>", "<^B>", "<^C>", "<^D>", "<^E>", "<^F>", "<^G>",
    "<BS>",  "<TAB>", "<LF>", "<VTAB>", "<FFEED>", "<CR>", "<^N>", "<^O>",
    "<^P>",  "<^Q>", "<^R>", "<^S>", "<^T>", "<^U>", "<^V>", "<^W>",
    "<^X>",  "<^Y>", "<^Z>", "<ESC>", "<FS>", "<GS>", "<RS>", "<US>",
};

}  // namespace

// Codes beyond the table, such as a text byte of 200, punch the delete row instead of indexing
// past the end.
uint8_t eia_frame(int code) { return code >= 0 && code <= kEobRow ? kEiaColumn[code] : kEiaDelete; }
uint8_t iso_frame(int code) { return code >= 0 && code <= kEobRow ? kIsoColumn[code] : kIsoDelete; }
int eia_char(int frame) { return frame >= 0 && frame < 256 ? kEiaCharacters[frame] : -1; }
int iso_char(int frame) { return frame >= 0 && frame < 256 ? kIsoCharacters[frame] : -1; }

// Names match exactly, case included. The result is a code, not a frame: "CR" gives 13, which ISO
// then punches as 141 and seven-bit as 13. In EIA "CR" is unknown and gives -1.
int code_of_name(std::string_view name, int32_t code_set) {
  if (code_set == kCodeEia) {
    for (const Name& n : kEiaNames)
      if (n.name == name) return n.code;
    return -1;
  }
  for (int c = 0; c < 32; ++c)
    if (kControlNames[c] == name) return c;
  return name == "DEL" ? 127 : -1;
}

// An empty view means that the code has no token.
std::string_view control_name(int code) {
  if (code >= 0 && code < 32) return kControlTokens[code];
  return code == 127 ? std::string_view("<DEL>") : std::string_view();
}

// The mask limits the count to the eight tracks of a frame.
int ones(int frame) { return std::popcount(static_cast<unsigned>(frame & 255)); }

}  // namespace tape_codes

namespace tape_io {

void say(std::string_view text) { con::write_text(text); }

// The answer is discarded; the read only holds the run until the operator responds.
void wait_for_return() {
  say(" ENTER RETURN TO CONTINUE");
  char answer[1];
  con::read_record(std::span<char>(answer, 1));
}

// A nonzero L(694) means nobody is at the console, so tell_failure neither prints nor waits for a
// reply.
bool attended() { return L(694) == 0; }

void tell_failure(std::string_view line, int32_t status) {
  if (!attended()) return;
  say(line);
  poster(status);
  wait_for_return();
}

// Gives exactly width characters: longer text is cut, shorter text is padded with blanks.
std::string field(std::string_view text, size_t width) {
  std::string s(text.substr(0, width));
  s.resize(width, ' ');
  return s;
}

// The result points into the caller's text and must not outlive it. Only blanks are dropped, not
// tabs; an all-blank name becomes empty.
std::string_view trimmed(std::string_view text) {
  size_t n = text.size();
  while (n > 0 && text[n - 1] == ' ') --n;
  return text.substr(0, n);
}

// Resetting the channel to -1 makes a second call do nothing. The close status is dropped, so a
// failure here goes unreported.
void abandon(int32_t& channel) {
  if (channel < 0) return;
  int32_t status = 0;
  fm1400(channel, 1, status);
  channel = -1;
}

}  // namespace tape_io
