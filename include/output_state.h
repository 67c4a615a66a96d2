// Output registers of the block being built and the listing page header state.
#pragma once

#include <bit>
#include <cassert>
#include <cstdint>
#include <type_traits>

constexpr int kNumRegisters = 75;

// The registers written since setup last rounded them (bit r for register r): every access
// to a register through cur() or out() marks it, cur_value() and out_value() read it
// without marking it, set_cur() and set_out() mark it only where they change its bits, and
// code that writes the arrays of xcomon directly marks what it wrote (xcomon_touch). setup
// rounds the marked registers only; those not marked hold what its last rounding left.
struct xcotrk_area {
  uint64_t touched[2] = {~0ULL, ~0ULL};
};
extern xcotrk_area xcotrk;
inline void xcomon_touch(int r) { xcotrk.touched[r >> 6] |= 1ULL << (r & 63); }
inline void xcomon_touch_all() { xcotrk.touched[0] = xcotrk.touched[1] = ~0ULL; }

struct xcomon_area {
  double current[kNumRegisters];  // 1..75 register r: the value to be output
  double last[kNumRegisters];     // 76..150 the value when register r was last output
  double listing[10];             // 151..160 the listing value columns
  double speed_in_force;          // 161 the spindle speed in force (rpm): per-revolution feeds,
                                  //     dwells in revolutions, surface-speed times
  double time_feed;               // 162 the per-minute feed of the block, for its time
  double& cur(int r) {
    assert(r >= 1 && r <= kNumRegisters);
    xcomon_touch(r);
    return current[r - 1];
  }
  double& out(int r) {
    assert(r >= 1 && r <= kNumRegisters);
    xcomon_touch(r);
    return last[r - 1];
  }
  // Register r's current value and last output read without marking it.
  double cur_value(int r) const {
    assert(r >= 1 && r <= kNumRegisters);
    return current[r - 1];
  }
  double out_value(int r) const {
    assert(r >= 1 && r <= kNumRegisters);
    return last[r - 1];
  }
  // v written as register r's current value (set_cur) or last output (set_out). The register
  // is marked only where the value's bits change: the same bits leave it as setup last found
  // it, settled or marked.
  void set_cur(int r, double v) { set(current, r, v); }
  void set_out(int r, double v) { set(last, r, v); }

 private:
  static void set(double* values, int r, double v) {
    assert(r >= 1 && r <= kNumRegisters);
    if (std::bit_cast<uint64_t>(values[r - 1]) == std::bit_cast<uint64_t>(v)) return;
    values[r - 1] = v;
    xcomon_touch(r);
  }
};

struct headr1_area {
  char part_name[66];     // set by PARTNO
  char page[3];           // page number, left-aligned
  char labels[10][5];     // value-column labels
  char spare[9];
};

struct headr2_area {
  int32_t line_counter;       // 1 lines written on the current page
  int32_t page_number;        // 2
  int32_t block_lines;        // 3 listing lines of the last block
  int32_t label_lengths[10];  // 4..13
};

struct timdt_area {
  char time[8];  // HH:MM, blank-padded
  char date[9];  // DD MON YY
};

static_assert(sizeof(xcomon_area) == 162 * 8);
static_assert(sizeof(headr1_area) == 128);
static_assert(sizeof(headr2_area) == 13 * 4);
static_assert(std::is_trivially_copyable_v<xcomon_area> && std::is_standard_layout_v<xcomon_area>);

extern xcomon_area xcomon;
extern headr1_area headr1;
extern headr2_area headr2;
extern timdt_area timdt;
