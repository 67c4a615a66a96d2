// The NC block builder: output registers, function codes, event names, blocks, the end of
// block and sequence numbers, text blocks, user texts, start-of-program lines, leader and
// rewind stop. The block image and the listing value line are the run-time text of ccomon.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "include/machine_data.h"
#include "post/output/output_run.h"
#include "syss/vn02/number_fields.h"

// Registers and codes. The output registers are xcomon (current and last-output values of
// the 75 word addresses), their due flags L(892 + r); the function codes are the machine data
// tables of include/machine_data.h (active flags I(5273 + n), the code in force of each group
// I(7904 + g)).
//
// t rounded half away from zero, as std::round gives it, without the library call, one
// routine for each sign of t. Below 2^52 the conversion to an integer truncates exactly and
// t - whole is exact. For a t above 0 (or +inf) the fraction is never negative and the
// whole part needs no sign put back.
[[gnu::always_inline]] inline double round_half_away_positive(double t) {
  if (!(t < 4503599627370496.0)) return std::round(t);  // 2^52
  double whole = static_cast<double>(static_cast<int64_t>(t));
  if (t - whole >= 0.5) whole += 1.0;
  return whole;
}
// For a t below 0 (or -inf, or NaN) the fraction is never positive; the sign is put back
// on, so that a value that rounds to zero keeps the zero's sign.
[[gnu::always_inline]] inline double round_half_away_negative(double t) {
  if (!(t > -4503599627370496.0)) return std::round(t);  // -2^52, and NaN
  double whole = static_cast<double>(static_cast<int64_t>(t));
  if (t - whole <= -0.5) whole -= 1.0;
  return std::copysign(whole, t);
}
// rnd to whole units (n = 0): the scale 1 changes nothing, so it is left out. The millionth
// added gives the value's sign to the sum (a millionth for a zero of either sign), which
// picks the routine for that sign.
[[gnu::always_inline]] inline double rnd_units(double value) {
  if (value >= 0.0) return round_half_away_positive(value + 0.000001);
  return round_half_away_negative(value + -0.000001);
}
// 10^n, exactly as std::pow(10.0, n) gives it, from a table built on first use; inline,
// since every rounding takes one or two. power_of_ten_table builds the table and answers
// the exponents outside it.
struct PowersOfTenTable {
  static constexpr int kLow = -64, kHigh = 64;
  bool ready = false;
  double value[kHigh - kLow + 1];
};
extern PowersOfTenTable powers_of_ten;
double power_of_ten_table(int32_t n);
inline double power_of_ten(int32_t n) {
  if (powers_of_ten.ready && n >= PowersOfTenTable::kLow && n <= PowersOfTenTable::kHigh)
    return powers_of_ten.value[n - PowersOfTenTable::kLow];
  return power_of_ten_table(n);
}
// count characters (4 to 16) from p to to in two overlapping moves of the first and the
// last 8 (or 4) characters, both read before either is written, so that to may lie
// before p within the same text. The short texts of a block (words, value columns, the
// end of block) go this way rather than through a library call.
inline void move_short(char* to, const char* p, size_t count) {
  if (count >= 8) {
    uint64_t a, b;
    std::memcpy(&a, p, 8);
    std::memcpy(&b, p + count - 8, 8);
    std::memcpy(to, &a, 8);
    std::memcpy(to + count - 8, &b, 8);
  } else {
    uint32_t a, b;
    std::memcpy(&a, p, 4);
    std::memcpy(&b, p + count - 4, 4);
    std::memcpy(to, &a, 4);
    std::memcpy(to + count - 4, &b, 4);
  }
}
// count characters from p to to (not overlapping), the short ones by move_short.
inline void copy_text(char* to, const char* p, size_t count) {
  if (count >= 4 && count <= 16) move_short(to, p, count);
  else std::memcpy(to, p, count);
}
// value rounded half away from zero to n decimals (a millionth added before the rounding).
// Inline: every word and every register setup rounds is rounded with it.
// The common decimals take 10^n from a table of the exact powers, which are what std::pow
// gives for them (its error is below one unit in the last place). The product with the
// millionth added has the value's sign, as in rnd_units.
// The whole number rnd divides back by the scale s = 10^n: value * s with the millionth of
// the value's sign added, rounded half away from zero.
[[gnu::always_inline]] inline double scaled_whole(double value, double s) {
  const double t = value * s;
  if (value >= 0.0) return round_half_away_positive(t + 0.000001);
  return round_half_away_negative(t + -0.000001);
}
[[gnu::always_inline]] inline double rnd(double value, int32_t n) {
  if (n == 0) return rnd_units(value);
  const double s = static_cast<uint32_t>(n) <= 22 ? kExactPowersOfTen[n] : power_of_ten(n);
  return scaled_whole(value, s) / s;
}
// Rounds registers first..last (31 to 45 excepted: the G and M words go out as codes) and
// marks those whose rounded value differs from the last output (L(892 + r)); with flag 1
// the block is written (gmsort), with 0 only marked. r, w: xcomon, L(893..967).
void setup(int32_t first, int32_t last, int32_t flag);
// The registers written doubled, as diameters (bit r for register r): on a lathe, and on a
// production centre turning, register 2 (the turning axis) with L(432), or on the
// production centre with L(826), and register 5 with L(692); on a production centre milling
// in its polar coordinate system register 1 with L(747), 2 with L(826) and 4 with L(692).
// A production centre milling in Cartesian coordinates doubles no register.
uint32_t diameter_registers();
// Register r is one of them.
bool diameter_register(int32_t r);
// Switches function code n on by the rules of its group: valid codes of a group in use; the
// other codes of the group go off; force 1 (or a modal code, or one that differs from the
// code in force) makes it due again. r, w: I(5274..5873), I(7905..8004).
void switch_code(int32_t n, int32_t force);
// switch_code(n, 0) changes nothing: no function code is on (the code tracking says so, and
// a switched-off code list has nothing for the call to switch off), and n is a code the call
// leaves alone (out of range, its group out of range or not in use, a code the machine
// lacks) or the modal code in force of its group, which an unforced call does not restate.
// The motion processor asks for its motion and feed-mode codes in every block, and they are
// nearly always of this kind.
inline bool unforced_switch_settled(int32_t n) {
  if (codtrk.maybe_on) return false;
  if (n <= 0 || n > 600) return true;
  const int32_t g = I(kCodeGroup + n);
  if (g <= 0 || g > 100 || I(kGroupInUse + g) != 1 || I(kCodeValid + n) != 1) return true;
  return I(kCodeInForce + g) == n && I(kCodeModality + n) != 1;
}
#ifdef VNRX_CHECK_TRACKING
// The check build: switch_code(n, 0) left out must leave the codes as they are.
void check_settled_switch(int32_t n);
#endif
// switch_code, left out where it would change nothing.
inline void flgset(int32_t n, int32_t force) {
  if (force != 0 || !unforced_switch_settled(n)) {
    switch_code(n, force);
    return;
  }
#ifdef VNRX_CHECK_TRACKING
  check_settled_switch(n);
#endif
}
// The event name of the next block (C(67)): which 8 the given name; else by the kind of
// motion (1 rapid, 2 feed, 3 circle) on a lathe or a mill. r: lmtdat (rapid, cycle, circle).
void stevnt(int32_t which, int32_t kind, std::string_view name);
// Absolute (absout) or incremental (incout) output: the coordinate-mode code and L(438), in a
// block of register 38 with flag 1.
void absout(int32_t flag);
void incout(int32_t flag);
// savaw puts the flags given in place of the due flags of the registers, keeping the others
// in outrun.saved_output_flags; restaw puts those back.
void savaw(std::span<const int32_t, kNumRegisters> flags);
void restaw();
// With flag 1 on a control that merges the two heads itself: the next synchronisation
// number into register 52 (I(1205), stepping by I(1206)). w: L(944).
void synout(int32_t flag);
// In a circle block the centre words 4 to 6 that are zero (L(690)) or equal to their
// reference (L(691), outrun.centre_reference) are dropped.
void supres();
// True when none of the 600 function codes is on (I(5274) .. I(5873) all 0), as in most
// blocks of a toolpath: the passes over the code table have nothing to do then.
bool function_codes_all_off();

// Blocks (block_builder.cpp; its own buffers are bldbuf, output_areas.h).
//
// Writes the due registers and codes: more G or M codes than a block takes (I(137),
// I(7900)) go out first in code blocks of their own; SELECT with a tool change pending first
// writes a block without it; then the block (output mode 1). r, w: the code tables, xcomon,
// L(795..797, 916, 918, 919).
void gmsort();
// One NC block: the start-of-program lines when pending, the due words (in the word order,
// after the lathe, production-centre and mirror rules) and the codes that are on into the
// block image; the sequence number, the end of block; the NC record and the listing lines
// to the block sink. mode 0 a code block written ahead of its block (no block time), 1 the
// block. Afterwards the registers count as written and the codes as off. r, w: xcomon,
// L(893..967), I(5274..5873), the block image and value line of ccomon, outrun (block time,
// with-events), the tape length.
void output(int32_t mode);
// Places word address entry (1..75) or function code entry - 75 (76..675) into the block
// image; returns true when something was placed. first is cleared on return (the block-delete
// "/" and C(1106) go before the first).
bool put(int32_t entry, int32_t& first);
// n the characters of the block image in use, w those of its listing text (block text and
// value columns, putcm). r: headr2.block_lines (w), bldbuf.
void format(int32_t& n, int32_t& w);
// The listing value line of the block: the record number and the value columns L(387..396)
// of xcomon.listing, in their formats.
void putcm();
// The listing text of the last block built by format (the block text with value columns).
std::string_view listing_text(int32_t w);

// End of block and sequence numbers (end_of_block.cpp).
//
// Appends the end of block to the first n characters of text (n grows): I(1686) blanks, "$"
// with event codes, then by the tape code the EOB token or C(424), CR and LF tokens.
void addeob(std::span<char> text, int32_t& n);
// Squeezes every run of blanks after the first word of the first n characters of text to at
// most k blanks (the leading blanks are dropped); n becomes the length left.
void strspc(std::span<char> text, int32_t& n, int32_t k);
// The NC record of a block in one pass: the first n characters of image, the end of block
// (as addeob gives it) and the squeeze of blanks to at most k (as strspc gives it), written
// into out from its start; the length is returned (at least 1, a blank when nothing is
// left). out must not overlap the first n characters of image.
int32_t finish_block(const char* image, int32_t n, std::span<char> out, int32_t k);
// The same, for an image whose first n columns are blank outside the given runs of
// columns (in any order, overlapping or not): only the runs are read.
int32_t finish_block(const char* image, int32_t n, std::span<const ImageSegment> runs, std::span<char> out, int32_t k);
// The sequence number (register 46) into the block image when one is due: numbering on, a
// number forced, or the tool-change character C(87) due. r, w: outrun (sequence state),
// register 46.
void nsub();
// The brackets of the first n characters of the block image become the control-out and
// control-in strings of the tape code (n becomes the new length).
void prepun(int32_t& n);

// Text blocks and user texts (text_blocks.cpp). The user-defined texts are the 60 slots of
// the machine data (event I(1755 + t), timing I(1875 + t), order I(1995 + t), text C(424 + t)).
//
// A block of the first n characters of text (66 at most) after the sequence number: listed,
// ended and written.
void txtout(std::string_view text, int32_t n);
// The 66 text characters of a text record (items 1 to 11, six characters each).
void unpack(std::span<const int32_t> record, std::span<char, 66> text);
// The slots of event, timing 0, 1 and 2 in that order, each timing by the order items: list
// and count.
void udt210(int32_t event, std::span<int32_t, 60> list, int32_t& count);
// The user texts of event with timing when: 0 and 2 each a block of its own (unless L(792));
// 1 notes the event for the next ordinary block (outrun.with_events).
void udtout(int32_t event, int32_t when);
// The with-texts of the noted events into the block being built. w: outrun.with_events.
void udtwth();
// Leader or trailer of length inches (millimetres with L(416)): frames of blanks or "<NUL>"
// tokens, at most 1440, and the listing line of the length.
void leader(double length);
// The rewind-stop block ("#" or "%"), with the end of block when flag is set.
void rwstop(int32_t flag);
// The end of the program or of a program section: the end-of-tape characters of I(1045) (2
// the rewind-stop block with its end of block, 3 without; 4 a text block of C(103), or
// C(104) in EIA code, after the sequence number when L(464) asks), the trailer of M(24),
// and with the listing open the end report and, when TURRET or LOAD is handled, the tool
// list.
void tape_end();

// Start-of-program lines (start_lines.cpp), read ahead in the CL file through ClLookAhead.
//
// The leader M(23), the date and time of the run, and the start lines of the template with
// their tokens. w: lclrdt.startup_pending (cleared first), outrun (date, month, INMM), timdt.
void initsb();
// The text of the n-th PPRINT of the CL file (status 1 when found). r: the CL file from its
// start; w: strlin.getpps_record.
void getpps(int32_t n, std::span<char, 66> text, int32_t& status);
// The tools of the LOAD/TOOL and TURRET/FACE records, the current record's and those of the
// CL file ahead (count, at most 100). w: strlin.getool_record.
void getool(int32_t& count, std::span<int32_t, 100> tools);
// Reads the digits at the 1-based position of line: status 1 when "," follows, 2 when
// ">" follows, 0 otherwise; position moves past the terminator.
void ascnum(std::string_view line, int32_t& position, int32_t& value, int32_t& status);

// Adds characters to the tape length of the run (feet: characters / 120).
void add_tape_length(int32_t characters);
