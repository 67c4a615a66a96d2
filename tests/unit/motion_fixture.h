// A fixture for the tests of the motion processor: the block output fixture with the
// listing off, sequence numbers due at every block and the word columns laid out; motion
// records handed to the dispatcher, and the NC records read back without end of block.
#pragma once

#include <string>
#include <vector>

#include "include/cl_record.h"
#include "include/machine_data.h"
#include "include/output_state.h"
#include "post/motion/motion.h"
#include "tests/tools/kit/driver_kit.h"
#include "tests/unit/block_output_fixture.h"

class MotionTest : public BlockOutputTest {
 protected:
  void SetUp() override {
    BlockOutputTest::SetUp();
    I(749) = 0;
    outrun.block_counter = I(135) - 1;
    R(1204) = 9999.0;
    xcomon.cur(46) = xcomon.out(46) = R(1211) - R(1210);
    kit::column_layout();
  }
  // A motion record of the given subtype with these values from the third value on.
  void record(int32_t subtype, std::vector<double> values) {
    iclrdt.record_class = 5;
    iclrdt.record[2] = 5000;
    iclrdt.record[3] = subtype;
    iclrdt.item_count = static_cast<int32_t>(values.size()) + 2;
    for (size_t j = 0; j < values.size(); ++j) rclrdt.values[2 + j] = values[j];
    pp_motion();
  }
  // The NC records without their end of block.
  std::vector<std::string> blocks() const {
    std::vector<std::string> out;
    for (const std::string& s : sink.nc) out.push_back(s.substr(0, s.find('<')));
    return out;
  }
};
