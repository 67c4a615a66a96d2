// The current CL record: the record just read, the words and values split from it, the
// unit factors of the run, the channels of the run and the start-up flag.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

// Record classes: word 3 of a CL record is the class times 1000.
constexpr int32_t kClassSource = 1;
constexpr int32_t kClassPost = 2;
constexpr int32_t kClassCircle = 3;
constexpr int32_t kClassMotion = 5;
constexpr int32_t kClassToolShape = 6;
constexpr int32_t kClassMultiAxis = 9;
constexpr int32_t kClassFini = 14;
// Word 3 of a record of each class.
constexpr int32_t kRecordSource = kClassSource * 1000;
constexpr int32_t kRecordPost = kClassPost * 1000;
constexpr int32_t kRecordCircle = kClassCircle * 1000;
constexpr int32_t kRecordMotion = kClassMotion * 1000;
constexpr int32_t kRecordToolShape = kClassToolShape * 1000;
constexpr int32_t kRecordMultiAxis = kClassMultiAxis * 1000;
constexpr int32_t kRecordFini = kClassFini * 1000;

constexpr int kClRecordWords = 256;
constexpr int kClSlots = 64;
constexpr int kClValues = 64;

struct iclrdt_area {
  int32_t record[kClRecordWords];  // the record as read; word 1 its length (0 for ISO input)
  int32_t cl_channel;              // channels of the run, -1 when closed
  int32_t listing_channel;
  int32_t nc_channel;
  int32_t spare_channel;           // a fourth channel slot, -1 like the others
  int32_t record_class;            // word 3 / 1000
  int32_t major_word;              // word 4 of the last class-2000 record
  int32_t words[kClSlots];         // slot 1 the major word (always 0), slot k+1 minor word k
  int32_t value_counts[kClSlots];  // values that follow slot j
  int32_t minor_word_count;
  int32_t item_count;
  int32_t record_number;           // number shown by the numbered messages
  int32_t value_pointer;           // next value for the minor-word search
  int32_t cl_start_position;       // byte position of the first record
  int32_t record_position;         // byte position of the current record
};

struct rclrdt_area {
  double values[kClValues];  // the values of the record in statement order
  double length_factor;      // CL input lengths to output units
  double inch_factor;        // inch values to output units
  double mm_factor;          // millimetre values to output units
  double surface_factor_1;   // feet per minute to output units
  double surface_factor_2;   // metres per minute to output units
};

struct lclrdt_area {
  int32_t startup_pending;  // start-of-program lines not yet written
};

static_assert(sizeof(iclrdt_area) == 396 * 4);
static_assert(sizeof(rclrdt_area) == 69 * 8);
static_assert(std::is_trivially_copyable_v<iclrdt_area> && std::is_standard_layout_v<iclrdt_area>);

extern iclrdt_area iclrdt;
extern rclrdt_area rclrdt;
extern lclrdt_area lclrdt;

// Largest magnitude taken as a value of a CL record (a coordinate, a tool-axis component, a
// post-command value). Beyond it no output register format holds the whole digits, doubles
// no longer carry a fraction, and the products and squares of the motion arithmetic could
// overflow: a larger value, NaN or infinity is a corrupt file.
constexpr double kMaxClValue = 1e15;

// A value of a motion record that the motion arithmetic can take: not NaN, not infinite
// (told by the exponent bits, since even comparing a NaN traps) and within kMaxClValue.
inline bool cl_value_in_reach(double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  constexpr uint64_t kExponent = 0x7FF0000000000000ull;
  return (bits & kExponent) != kExponent && std::fabs(v) <= kMaxClValue;
}
