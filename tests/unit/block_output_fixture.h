// A fixture for the tests of the block output and the motion processor: the machine-data
// defaults, the block output started as for a run, its records collected in memory, and no
// start-up blocks pending.
#pragma once

#include <gtest/gtest.h>

#include "include/cl_record.h"
#include "post/mdata/mdata.h"
#include "post/output/block_sink.h"
#include "post/output/output.h"

class BlockOutputTest : public ::testing::Test {
 protected:
  MemoryBlockSink sink;
  void SetUp() override {
    connect_output_to_machine_data();
    intchr();
    intdat(0);
    set_block_sink(&sink);
    lclrdt.startup_pending = 0;
  }
  void TearDown() override { set_block_sink(nullptr); }
};
