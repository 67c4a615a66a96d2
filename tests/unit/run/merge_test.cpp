// Merging lathe: the operation table of the pre-scan, and the save and restore of a head's
// state.
#include "include/merge_areas.h"
#include "include/output_state.h"
#include "post/output/output_run.h"
#include "post/run/main_loop.h"
#include "post/commands/head_state.h"
#include "post/run/merge.h"
#include "tests/unit/run/run_fixture.h"

namespace {

ClItem V(double v) { return ClItem::value(v); }
ClItem W(int32_t code) { return ClItem::word(code); }

std::string name(int item) {
  std::string_view t = C_view(item);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  return std::string(t);
}

class MergeTest : public RunTest {};

TEST_F(MergeTest, PreScanSortsAndPairsTheOperations) {
  I(1166) = 2;
  ClFile f;
  std::vector<int32_t> at;  // byte position of each OP record, in file order
  f.post(1045);
  at.push_back(static_cast<int32_t>(f.size()));
  f.post(1077, {V(20)});                          // head 1
  f.post(1101, {W(1002), W(149)});                // SELECT/HEAD,REAR
  at.push_back(static_cast<int32_t>(f.size()));
  f.post(1077, {V(10)});                          // head 2
  at.push_back(static_cast<int32_t>(f.size()));
  f.post(1077, {V(30), W(513)});                  // head 2, MAIN
  f.post(1077, {W(71)});                          // OP/ON: no number, no operation
  f.post(1101, {W(1002), W(148)});                // SELECT/HEAD,FRONT
  at.push_back(static_cast<int32_t>(f.size()));
  f.post(1077, {V(30)});                          // head 1: pairs with the MAIN one
  at.push_back(static_cast<int32_t>(f.size()));
  f.post(1077, {V(40), W(115)});                  // head 1, SFM
  f.post(1101, {W(1002), W(149)});
  at.push_back(static_cast<int32_t>(f.size()));
  f.post(1077, {V(40), W(78)});                   // head 2, RPM: both name one: no pair
  at.push_back(static_cast<int32_t>(f.size()));
  f.post(1077, {V(50)});                          // head 2
  at.push_back(static_cast<int32_t>(f.size()));
  f.post(1077, {V(50.9)});                        // head 2 again: no pair
  at.push_back(static_cast<int32_t>(f.size()));
  f.post(1077, {V(0), W(513)});                   // head 2: no pair with operation 0
  f.fini();
  f.open("prescan.clf");
  intmrg();

  ASSERT_EQ(imrgdt.entry_count, 10);
  struct Entry { int32_t number, head, kind, role, position; };
  const Entry want[] = {
      {0, 1, 1, 2, 0},      {0, 2, 1, 2, at[8]},  {10, 2, 1, 2, at[1]}, {20, 1, 1, 2, at[0]},
      {30, 2, 2, 2, at[2]}, {30, 1, 2, 1, at[3]}, {40, 1, 1, 2, at[4]}, {40, 2, 1, 2, at[5]},
      {50, 2, 1, 2, at[6]}, {50, 2, 1, 2, at[7]},
  };
  for (int e = 1; e <= 10; ++e) {
    SCOPED_TRACE(e);
    const Entry& w = want[e - 1];
    EXPECT_EQ(imrgdt.operation_number[e - 1], w.number);
    EXPECT_EQ(imrgdt.head[e - 1], w.head);
    EXPECT_EQ(imrgdt.kind[e - 1], w.kind);
    EXPECT_EQ(imrgdt.role[e - 1], w.role);
    EXPECT_EQ(tmrgdt.op_position[e - 1], w.position);
  }
  // The file is back at its start for the run.
  int32_t here = -1;
  getpos(iclrdt.cl_channel, here);
  EXPECT_EQ(here, 0);
  EXPECT_EQ(tmrgdt.head_position[0], 0);
}

// The stretch before the first OP record runs first whatever the numbers of the others.
TEST_F(MergeTest, OperationZeroStaysFirst) {
  I(1166) = 2;
  ClFile f;
  f.post(1045).post(1077, {V(-5)}).post(1077, {V(-7)}).fini();
  f.open("negative.clf");
  intmrg();
  ASSERT_EQ(imrgdt.entry_count, 3);
  EXPECT_EQ(imrgdt.operation_number[0], 0);
  EXPECT_EQ(tmrgdt.op_position[0], 0);
  EXPECT_EQ(imrgdt.operation_number[1], -7);
  EXPECT_EQ(imrgdt.operation_number[2], -5);
}

// Each head keeps its own state; the sequence number runs on across the heads, and the
// thread-lead name C(93) is saved and restored as the same item.
TEST_F(MergeTest, RestoreGivesBackWhatTheSaveTook) {
  I(1166) = 2;
  rmtdat.machine_point[0] = 1.5;
  rmtdat.tool_offset[2] = 0.25;
  lmtdat.thread = 1;
  M(1) = 12.0;
  L(438) = 1;
  R(49) = 7.0;
  xcomon.cur(1) = 3.0;
  xcomon.out(1) = 2.0;
  xcomon.cur(46) = 100.0;
  L(893) = 1;
  ippmsc.at(68) = 4;  // the tool of the head
  C_set(9, "Z");
  C_set(105, "F");
  C_set(93, "K");
  C_set(108, "Q");
  const int32_t g = I(2173 + 1);  // the group of function code 1
  ASSERT_GE(g, 1);
  I(7904 + g) = 1;
  I(5273 + 1) = 1;
  savmrg(1);

  rmtdat.machine_point[0] = 9.0;
  rmtdat.tool_offset[2] = 9.0;
  lmtdat.thread = 0;
  M(1) = 1.0;
  L(438) = 0;
  R(49) = 1.0;
  xcomon.cur(1) = xcomon.out(1) = 9.0;
  xcomon.cur(46) = 140.0;
  xcomon.out(46) = 130.0;
  L(893) = 0;
  ippmsc.at(68) = 9;
  C_set(9, "W");
  C_set(105, "E");
  C_set(93, "E");
  C_set(108, "R");
  I(7904 + g) = 0;
  I(5273 + 1) = 0;
  resmrg(1);

  EXPECT_EQ(rmtdat.machine_point[0], 1.5);
  EXPECT_EQ(rmtdat.tool_offset[2], 0.25);
  EXPECT_EQ(lmtdat.thread, 1);
  EXPECT_EQ(M(1), 12.0);
  EXPECT_EQ(L(438), 1);
  EXPECT_EQ(R(49), 7.0);
  EXPECT_EQ(xcomon.cur(1), 3.0);
  EXPECT_EQ(xcomon.out(1), 2.0);
  EXPECT_EQ(L(893), 1);
  EXPECT_EQ(ippmsc.at(68), 4);
  EXPECT_EQ(I(7904 + g), 1);
  EXPECT_EQ(I(5273 + 1), 1);
  EXPECT_EQ(name(9), "Z");
  EXPECT_EQ(name(105), "F");
  EXPECT_EQ(name(93), "K");
  EXPECT_EQ(name(108), "R");  // not a per-head item
  // The sequence number in force is kept, and becomes the head's saved one.
  EXPECT_EQ(xcomon.cur(46), 140.0);
  EXPECT_EQ(xcomon.out(46), 130.0);
  EXPECT_EQ(rmrsav.head[0].register_current[45], 140.0);

  // With the control merging the feed and lead names are not restored.
  I(1166) = 1;
  C_set(105, "E");
  C_set(93, "E");
  resmrg(1);
  EXPECT_EQ(name(105), "E");
  EXPECT_EQ(name(93), "E");
  EXPECT_EQ(name(9), "Z");
}

// The second head's names from the set-up, and the G codes following the G address of the
// head restored.
TEST_F(MergeTest, SecondHeadNamesAndGCodes) {
  I(1166) = 2;
  C_set(9, "Z");    // register 1, first head
  C_set(11, "Y");   // register 3: not a second-head address in mode 2
  C_set(188, "W");
  C_set(190, "V");
  C_set(40, "G");   // register 32
  C_set(219, "H");
  C_set(263, "E");
  C_set(266, "K");
  C_set(93, "L");
  I(513 + 32) = 1;
  I(4673 + 1) = 1;  // code 1 is a G code
  C_set(493 + 1, "G00");
  ClFile f;
  f.post(1045).fini();
  f.open("names.clf");
  intmrg();
  EXPECT_EQ(name(190), "Y");  // the first head's name becomes the second head's

  savmrg(1);
  resmrg(2);
  EXPECT_EQ(name(9), "W");
  EXPECT_EQ(name(11), "Y");
  EXPECT_EQ(name(40), "H");
  EXPECT_EQ(name(105), "E");
  EXPECT_EQ(name(93), "K");
  EXPECT_EQ(name(493 + 1), "H00");
  savmrg(2);
  resmrg(1);
  EXPECT_EQ(name(9), "Z");
  EXPECT_EQ(name(40), "G");
  EXPECT_EQ(name(93), "L");
  EXPECT_EQ(name(493 + 1), "G00");
}

// With the sequence-number character telling the heads apart, the second head takes all its
// names from C(188..262), which stay as they are.
TEST_F(MergeTest, SecondHeadNamesBySequenceCharacter) {
  I(1166) = 3;
  C_set(11, "Y");
  C_set(190, "V");
  C_set(54, "N");
  C_set(233, "O");
  ClFile f;
  f.post(1045).fini();
  f.open("names3.clf");
  intmrg();
  EXPECT_EQ(name(190), "V");
  savmrg(1);
  resmrg(2);
  EXPECT_EQ(name(11), "V");
  EXPECT_EQ(name(54), "O");
  // The sequence-number routine tells the heads apart by these two names.
  EXPECT_EQ(std::string(outrun.head_sequence_names[0], 1), "N");
  EXPECT_EQ(std::string(outrun.head_sequence_names[1], 1), "O");
}

}  // namespace
