// Child programs: waiting for every child at once, counting, forgetting.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "syss/cfix/fm.h"
#include "tests/unit/cfix/scratch_fixture.h"

namespace {

using cfix_test::C;

int32_t start_shell(const std::string& script) {
  int32_t st = 0, pid = 0, exit_status = -9;
  fm2310(st);
  fm2320(0, C("-c"), st);
  fm2320(0, C(script), st);
  fm2300(203, C("/bin/sh"), C(""), pid, exit_status, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(exit_status, 0);
  return pid;
}

TEST(Children, WaitingForAllCountingAndForgetting) {
  int32_t first = start_shell("exit 0");
  int32_t second = start_shell("exit 2");
  ASSERT_GT(first, 0);
  ASSERT_GT(second, 0);
  int32_t count = -1, st = 0, exit_status = 0;
  fm2341(first, count);
  EXPECT_EQ(count, 1);  // was running; now waited for
  fm2341(first, count);
  EXPECT_EQ(count, 0);
  fm2341(-1, count);
  EXPECT_EQ(count, CFI_CANNOT_GET_PROCESS_ID);
  fm2341(999999, count);
  EXPECT_EQ(count, CFI_CANNOT_GET_PROCESS_ID);
  // Id 0: every running child in turn; the exit status is the last one's.
  fm2340(0, exit_status, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(exit_status, -1);
  fm2340(first, exit_status, st);
  EXPECT_EQ(exit_status, 1);
  fm2340(0, exit_status, st);  // none running any more
  EXPECT_EQ(exit_status, 0);
  fm2301(first, st);
  EXPECT_EQ(st, 0);
  fm2301(second, st);
  EXPECT_EQ(st, 0);
  fm2301(second, st);  // unknown: nothing to do
  EXPECT_EQ(st, 0);
  fm2340(second, exit_status, st);
  EXPECT_EQ(st, CFI_CANNOT_GET_PROCESS_ID);
}

TEST(Children, SmallRoutines) {
  int32_t st = 5, v = 0;
  fm2342(0, st);
  EXPECT_EQ(st, CFI_OPERATION_FAILED);
  fm2360(0, v);
  EXPECT_EQ(v, 1);
  fm2370(v, st);
  EXPECT_GT(v, 0);
  EXPECT_EQ(st, 0);
  fm2361(C("/bin/sh"), st);
  EXPECT_EQ(st, 0);
  fm2361(C("/tmp/nosuchfile_q1z"), st);
  EXPECT_EQ(st, 1);
  fm2351(12345678, v, st);
  EXPECT_EQ(st, CFI_CANNOT_GET_PROCESS_ID);
  EXPECT_EQ(v, 0);
}

}  // namespace
