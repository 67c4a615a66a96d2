// Start values of the postprocessor state areas, and what a reload within a run keeps.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

#include "include/cl_record.h"
#include "include/machine_data.h"
#include "include/motion_state.h"
#include "include/output_state.h"
#include "include/run_state.h"
#include "post/mdata/mdata.h"

namespace {

// Checks the start values that intdat lays into the global state areas, and which values survive a
// second call. The fixture makes a full start before a test, so the first four tests read the
// areas as that start left them. The last one overwrites chosen fields, calls intdat(1) and
// compares again. Reals are compared exactly, because they are stored constants and not measured
// results. Character fields are compared with an explicit length, so their blanks count.
std::string text(const char* p, size_t n) { return std::string(p, n); }

class StateAreas : public ::testing::Test {
 protected:
  void SetUp() override {
    intchr();
    // The argument 0 asks for the full start; the reload test passes 1 to keep the run.
    intdat(0);
  }
};

TEST_F(StateAreas, CurrentClRecord) {
  EXPECT_EQ(iclrdt.cl_channel, -1);
  EXPECT_EQ(iclrdt.listing_channel, -1);
  EXPECT_EQ(iclrdt.nc_channel, -1);
  EXPECT_EQ(iclrdt.spare_channel, -1);
  EXPECT_EQ(iclrdt.record_class, 0);
  EXPECT_EQ(lclrdt.startup_pending, 1);
  EXPECT_EQ(rclrdt.length_factor, 1.0);
  EXPECT_EQ(rclrdt.inch_factor, 1.0);
  // This is 1 / 25.4 rounded to 15 decimals. The exact comparison needs the same rounded constant;
  // the quotient itself differs in the digits after it.
  EXPECT_EQ(rclrdt.mm_factor, 0.039370078740157);
  EXPECT_EQ(rclrdt.surface_factor_1, 1.0);
  EXPECT_EQ(rclrdt.surface_factor_2, 1.0);
}

TEST_F(StateAreas, RunRowsAndIsoReader) {
  struct { int k; int32_t v; } ints[] = {{1, 0}, {2, 84}, {7, 229}, {10, 8}, {11, 0}, {18, 1023},
                                         {22, 54}, {34, 142}, {45, 81}, {53, 230}, {54, 0},
                                         {55, 0}, {57, 115}, {60, 513}, {67, 161}, {68, 0}};
  for (const auto& c : ints) EXPECT_EQ(ippmsc.at(c.k), c.v) << "ippmsc " << c.k;
  // Goes through the whole row, so a flag switched on by mistake fails as well as one that is
  // missing.
  for (int k = 1; k <= kLppmscSize; ++k) {
    const bool on = k == 9 || k == 10 || k == 16 || k == 19 || k == 102 || k == 121;
    EXPECT_EQ(lppmsc.at(k), on ? 1 : 0) << "lppmsc " << k;
  }
  EXPECT_EQ(rppmsc.at(416), 1.0);
  EXPECT_EQ(rppmsc.at(418), 4.0);
  EXPECT_EQ(rppmsc.at(421), 9.0);
  EXPECT_EQ(rppmsc.at(431), 100.0);
  EXPECT_EQ(rppmsc.at(419), 0.0);
  EXPECT_EQ(text(ppmsc2.cl_file_name, 132), std::string(132, ' '));
  EXPECT_EQ(isoint.new_statement, 1);
  // The first and the last place are probed to show that the fill value reaches both ends of the
  // table.
  EXPECT_EQ(isoint.tool_numbers[0], -1);
  EXPECT_EQ(isoint.tool_numbers[99], -1);
  EXPECT_EQ(isoint.scan_position, 0);
  EXPECT_EQ(isorel.tool_values[0][0], -939.0);
  EXPECT_EQ(isorel.tool_values[99][5], -939.0);
  EXPECT_EQ(isorel.zero_tolerance, 1.0e-10);
  EXPECT_EQ(isorel.token_value, 0.0);
}

TEST_F(StateAreas, OutputRegistersAndListingHeader) {
  for (int r = 1; r <= 75; ++r) {
    // Registers 24 to 75 start at -1, with 46 as the exception among them; it starts at 0 like 1
    // to 23. The current and the output value start equal.
    const double want = (r >= 24 && r != 46) ? -1.0 : 0.0;
    EXPECT_EQ(xcomon.cur(r), want) << r;
    EXPECT_EQ(xcomon.out(r), want) << r;
  }
  EXPECT_EQ(xcomon.speed_in_force, 360000.0);
  EXPECT_EQ(xcomon.time_feed, 360000.0);
  // Ten labels of 5 characters are read as one run of 50, which relies on their lying next to each
  // other. The seventh is blank yet has length 5 below, while FEED, RPM and MIN count 4, 3 and 3
  // without their blanks.
  EXPECT_EQ(text(headr1.labels[0], 50), "RECNOABS-XABS-YABS-ZABS-AABS-B     FEED RPM  MIN  ");
  EXPECT_EQ(text(headr1.part_name, 66), std::string(66, ' '));
  EXPECT_EQ(headr2.line_counter, 0);
  EXPECT_EQ(headr2.block_lines, 1);
  const int32_t lengths[10] = {5, 5, 5, 5, 5, 5, 5, 4, 3, 3};
  for (int c = 0; c < 10; ++c) EXPECT_EQ(headr2.label_lengths[c], lengths[c]);
  EXPECT_EQ(text(timdt.time, 17), std::string(17, ' '));
}

TEST_F(StateAreas, MotionCircleCycleSpindleEdm) {
  EXPECT_EQ(imtdat.reals_per_point, 3);
  const int32_t rotate[10] = {141, 140, 177, 1, 66, 60, 59, 218, 208, 68};
  for (int k = 0; k < 10; ++k) EXPECT_EQ(imtdat.rotate_words[k], rotate[k]);
  EXPECT_EQ(imtdat.wrap_rotary_axis, 2);
  EXPECT_EQ(imtdat.wrap_linear_axis, 2);
  EXPECT_EQ(lmtdat.feed_restate, 1);
  EXPECT_EQ(lmtdat.rotary_reposition, 1);
  EXPECT_EQ(lmtdat.circle, 0);
  EXPECT_EQ(rmtdat.cl_point[5], 1.0);
  EXPECT_EQ(rmtdat.prev_cl_point[5], 1.0);
  EXPECT_EQ(rmtdat.from_point[5], 1.0);
  EXPECT_EQ(rmtdat.clearance[2], 1.0);
  EXPECT_EQ(rmtdat.wrap_diameter, 10.0);
  EXPECT_EQ(rmtdat.wrap_step, 359.999);
  EXPECT_EQ(rmtdat.edm_data[8], 1.0);
  EXPECT_EQ(rmtdat.edm_data[16], -1.0);
  EXPECT_EQ(rmtdat.machining_time, 0.0);
  EXPECT_EQ(icycdt.cycle_words[0], 72);
  EXPECT_EQ(icycdt.cycle_words[9], 1089);
  EXPECT_EQ(icycdt.drill_words[3], 288);
  EXPECT_EQ(icycdt.bore_words[5], 317);
  EXPECT_EQ(icycdt.tap_words[2], 279);
  EXPECT_EQ(icycdt.position_code, 1);
  EXPECT_EQ(icycdt.parameter_words[0], 144);
  EXPECT_EQ(icycdt.parameter_words[13], 1);
  EXPECT_EQ(rcycdt.feed, 10.0);
  EXPECT_EQ(rcycdt.rapto, 0.1);
  EXPECT_EQ(rcycdt.nibble_step, 0.1);
  EXPECT_EQ(rcycdt.nodrag_shift, 0.1);
  EXPECT_EQ(ispndt.range, 1);
  EXPECT_EQ(ispndt.words[0], 0);
  EXPECT_EQ(ispndt.words[16], 149);
  EXPECT_EQ(rspndt.word_value, 10.0);
  EXPECT_EQ(rspndt.rpm, 10.0);
  EXPECT_EQ(redmdt.wire_direction[2], 1.0);
  EXPECT_EQ(rcircl.spare, 1.0);
  EXPECT_EQ(rcircl.radius, 0.0);
  EXPECT_EQ(imrgdt.head[0], 1);
  EXPECT_EQ(imrgdt.role[99], 1);
  EXPECT_EQ(imrgdt.operation_number[0], 0);
  EXPECT_EQ(imrgdt.current_entry, 1);
  EXPECT_EQ(imrgdt.entry_count, 0);
  EXPECT_EQ(imrgdt.last_entry, 1);
  EXPECT_EQ(tur1.codes[3], 150);
  // Six words of 6 characters, read as one run. SADDLE fills its place, so RIGHT follows it
  // without a blank.
  EXPECT_EQ(text(tur2.words[0], 36), "FRONT REAR  SIDE  SADDLERIGHT LEFT  ");
}

TEST_F(StateAreas, ReloadKeepsTheRunAndResetsTheRest) {
  // The values set here differ from the start values; otherwise a kept field and a reset one would
  // look the same. Kept and reset entries lie side by side in one area, as lppmsc 121 and 9 do:
  // both start at 1 and are set to 0, and after the reload 121 is still 0 while 9 is 1 again.
  iclrdt.cl_channel = 3;
  rclrdt.length_factor = 25.4;
  rclrdt.inch_factor = 25.4;
  lclrdt.startup_pending = 0;
  ippmsc.at(1) = 12;        // tool list count: kept
  ippmsc.at(11) = 2;        // reset
  rppmsc.at(1) = 4.0;       // message count: kept
  rppmsc.at(2) = 17.5;      // tape length: kept
  rppmsc.at(416) = 3.0;     // kept
  rppmsc.at(418) = 0.0;     // start value again
  lppmsc.at(121) = 0;       // kept
  lppmsc.at(9) = 0;         // start value again
  rmtdat.machining_time = 12.5;  // kept
  rmtdat.tool_offset[0] = 2.0;   // reset
  imtdat.reals_per_point = 6;    // kept
  lmtdat.full_position_in_rapid = 1;  // kept
  xcomon.cur(1) = 5.0;           // register values: kept
  headr2.page_number = 4;        // kept
  std::memcpy(headr1.part_name, "PART", 4);  // kept
  isoint.cl_file_type = 96;      // not a start value: left alone
  intdat(1);
  EXPECT_EQ(iclrdt.cl_channel, 3);
  EXPECT_EQ(rclrdt.length_factor, 25.4);
  EXPECT_EQ(lclrdt.startup_pending, 0);
  EXPECT_EQ(ippmsc.at(1), 12);
  EXPECT_EQ(ippmsc.at(11), 0);
  EXPECT_EQ(rppmsc.at(1), 4.0);
  EXPECT_EQ(rppmsc.at(2), 17.5);
  EXPECT_EQ(rppmsc.at(416), 3.0);
  EXPECT_EQ(rppmsc.at(418), 4.0);
  EXPECT_EQ(lppmsc.at(121), 0);
  EXPECT_EQ(lppmsc.at(9), 1);
  EXPECT_EQ(rmtdat.machining_time, 12.5);
  EXPECT_EQ(rmtdat.tool_offset[0], 0.0);
  EXPECT_EQ(imtdat.reals_per_point, 6);
  EXPECT_EQ(lmtdat.full_position_in_rapid, 1);
  EXPECT_EQ(xcomon.cur(1), 5.0);
  EXPECT_EQ(headr2.page_number, 4);
  EXPECT_EQ(text(headr1.part_name, 4), "PART");
  EXPECT_EQ(isoint.cl_file_type, 96);
  // The no-drag shift follows the inch factor of the run.
  EXPECT_EQ(rcycdt.nodrag_shift, 0.1 * 25.4);
}

}  // namespace
