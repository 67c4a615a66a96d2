// The NC block builder: output registers, function codes, event names, blocks, the end of
// block and sequence numbers, text blocks, user texts, start-of-program lines, leader and
// rewind stop. The block image and the listing value line are the run-time text of ccomon.
#pragma once

#include <cmath>
#include <cstdint>
#include <span>
#include <string_view>

#include "post/output/output_run.h"

// Registers and codes.
// std::round (half away from zero) without the library call. Below 2^52 the conversion
// to an integer truncates exactly and t - whole is exact; the sign is put back on, so
// that a value that rounds to zero keeps the zero's sign as std::round gives it.
inline double round_half_away(double t) {
  if (!(std::fabs(t) < 4503599627370496.0)) return std::round(t);  // 2^52, and NaN
  double whole = static_cast<double>(static_cast<int64_t>(t));
  const double fraction = t - whole;
  if (fraction >= 0.5) whole += 1.0;
  else if (fraction <= -0.5) whole -= 1.0;
  return std::copysign(whole, t);
}
// rnd to whole units: the scale 1 changes nothing, so it is left out.
inline double rnd_units(double value) { return round_half_away(value + (value >= 0.0 ? 0.000001 : -0.000001)); }
double rnd(double value, int32_t n);
// 10^n, exactly as std::pow(10.0, n) gives it.
double power_of_ten(int32_t n);
void setup(int32_t first, int32_t last, int32_t flag);
void flgset(int32_t n, int32_t force);
void stevnt(int32_t which, int32_t kind, std::string_view name);
void absout(int32_t flag);
void incout(int32_t flag);
void savaw(std::span<const int32_t, kNumRegisters> flags);
void restaw();
void synout(int32_t flag);
void supres();
// True when none of the 600 function codes is on (I(5274) .. I(5873) all 0), as in most
// blocks of a toolpath: the passes over the code table have nothing to do then.
bool function_codes_all_off();

// Blocks.
void gmsort();
void output(int32_t mode);
// Places word address entry (1..75) or function code entry - 75 (76..675) into the block
// image; returns true when something was placed. first is cleared on return.
bool put(int32_t entry, int32_t& first);
void format(int32_t& n, int32_t& w);
void putcm();
// The listing text of the last block built by format (the block text with value columns).
std::string_view listing_text(int32_t w);

// End of block and sequence numbers.
void addeob(std::span<char> text, int32_t& n);
void strspc(std::span<char> text, int32_t& n, int32_t k);
void nsub();
void prepun(int32_t& n);

// Text blocks and user texts.
void txtout(std::string_view text, int32_t n);
void unpack(std::span<const int32_t> record, std::span<char, 66> text);
void udt210(int32_t event, std::span<int32_t, 60> list, int32_t& count);
void udtout(int32_t event, int32_t when);
void udtwth();
void leader(double length);
void rwstop(int32_t flag);

// Start-of-program lines.
void initsb();
void getpps(int32_t n, std::span<char, 66> text, int32_t& status);
void getool(int32_t& count, std::span<int32_t, 100> tools);
// Reads the digits at the 1-based position of line: status 1 when "," follows, 2 when
// ">" follows, 0 otherwise; position moves past the terminator.
void ascnum(std::string_view line, int32_t& position, int32_t& value, int32_t& status);

// Adds characters to the tape length of the run (feet: characters / 120).
void add_tape_length(int32_t characters);
