// The corner at the end of a move (slowdown code, the records read ahead), the corner of
// the second block of a two-block rapid with deceleration spans, the wrap conversion, and
// the parts of lathe threading the end-to-end cases do not reach: the thread cut under
// surface speed with reciprocal lead words, and the records that end the search for the
// return of a thread cycle.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "include/cl_record.h"
#include "include/machine_data.h"
#include "include/motion_state.h"
#include "include/output_state.h"
#include "post/mdata/mdata.h"
#include "post/motion/motion.h"
#include "post/output/block_sink.h"
#include "post/output/output.h"
#include "post/output/output_run.h"
#include "include/post_words.h"
#include "tests/tools/kit/driver_kit.h"
#include "tests/unit/block_output_fixture.h"

namespace {

constexpr double kPi = 3.141592653589793;

// CL records read ahead, from a list; past its end a FINI.
class Records : public kit::RecordList {
 public:
  void post(int32_t major, int32_t first_minor = 0) {
    ClAheadRecord r{};
    r.record[2] = 2000;
    r.record[3] = major;
    r.words[1] = first_minor;
    r.minor_word_count = first_minor != 0 ? 1 : 0;
    records.push_back(r);
  }
  void motion(double x, double y, double z) {
    ClAheadRecord r{};
    r.record[2] = 5000;
    r.record[3] = 5;
    const double v[5] = {0.0, 0.0, x, y, z};
    for (int k = 0; k < 5; ++k) r.values[k] = v[k];
    r.counts[0] = 5;
    r.item_count = 5;
    records.push_back(r);
  }
  void circle(const double* centre, const double* axis) {
    ClAheadRecord r{};
    r.record[2] = 3000;
    r.record[3] = 2;
    r.item_count = 12;
    for (int k = 0; k < 3; ++k) {
      std::memcpy(r.record + 4 + 2 * (5 + k), &centre[k], 8);
      std::memcpy(r.record + 4 + 2 * (8 + k), &axis[k], 8);
    }
    records.push_back(r);
  }
  void other(int32_t cls) {
    ClAheadRecord r{};
    r.record[2] = cls * 1000;
    records.push_back(r);
  }
};

class Corners : public BlockOutputTest {
 protected:
  Records cl;
  void SetUp() override {
    BlockOutputTest::SetUp();
    set_cl_look_ahead(&cl);
    rclrdt.length_factor = 1.0;
    time_feed() = 0.0;
    spindle_speed() = 0.0;
    // A move from (0,0,0) to (10,0,0) on a mill.
    for (int k = 0; k < 5; ++k) rmtdat.prev_machine_point[k] = rmtdat.machine_point[k] = 0.0;
    rmtdat.output_point[0] = rmtdat.machine_point[0] = 10.0;
    rmtdat.output_point[1] = rmtdat.output_point[2] = 0.0;
    R(13) = std::cos(30.0 * kPi / 180.0);
  }
  void TearDown() override {
    set_cl_look_ahead(nullptr);
    BlockOutputTest::TearDown();
  }
  bool code_due() const { return I(5273 + 414) == 1; }
};

TEST_F(Corners, SlowdownBySharpnessAndSense) {
  // The slowdown code asks for deceleration (L(473) clear: sharp corners) or prevents it
  // (set: smooth corners); I(1403) 1 is the code 414, 2 the slowdown word (L(945)).
  struct Case {
    double next_x, next_y;
    int32_t l473, i1403;
    bool code, word;
  } cases[] = {
      {10.0, 10.0, 0, 1, true, false},   // 90 degrees
      {20.0, 1.0, 0, 1, false, false},   // 5.7 degrees
      {20.0, 1.0, 1, 1, true, false},    // smooth, reversed sense
      {10.0, 10.0, 1, 1, false, false},  // sharp, reversed sense
      {10.0, 10.0, 0, 2, false, true},   // the word instead of the code
      {0.0, 0.0, 0, 1, true, false},     // back on itself: cosine -1
  };
  for (const Case& c : cases) {
    cl.records.clear();
    cl.motion(c.next_x, c.next_y, 0.0);
    I(5273 + 414) = 0;
    L(945) = 0;
    L(473) = c.l473;
    I(1403) = c.i1403;
    slomot();
    EXPECT_EQ(code_due(), c.code) << c.next_x << "," << c.next_y << " L(473) " << c.l473;
    EXPECT_EQ(L(945) != 0, c.word) << c.next_x << "," << c.next_y;
    EXPECT_EQ(cl.at, 0);  // the CL file is where it was
  }
}

TEST_F(Corners, RecordsAheadSettleTheNextDirection) {
  // The move runs along +X; the cosine is that of the direction the records ahead give.
  L(473) = 0;
  const double centre[3] = {10.0, 5.0, 0.0}, axis[3] = {0.0, 0.0, 1.0};
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    int32_t spans;
    void (*fill)(Records&);
    double cosine;
  } cases[] = {
      // A post word that leaves the path as it is is passed over.
      {0, [](Records& r) { r.post(1009); r.motion(10.0, 10.0, 0.0); }, 0.0},
      // STOP ends the path: no corner; with spans it is passed over.
      {0, [](Records& r) { r.post(2); r.motion(10.0, 10.0, 0.0); }, 1.0},
      {1, [](Records& r) { r.post(2); r.motion(10.0, 10.0, 0.0); }, 0.0},
      // With spans RETRCT and GOHOME leave upwards.
      {1, [](Records& r) { r.post(7); r.motion(20.0, 0.0, 0.0); }, 0.0},
      // FINI: no corner.
      {0, [](Records&) {}, 1.0},
      // Source references are passed over.
      {0, [](Records& r) { r.other(1); r.motion(0.0, 0.0, 0.0); }, -1.0},
  };
  for (const Case& c : cases) {
    cl.records.clear();
    c.fill(cl);
    L(689) = c.spans;
    slomot();
    EXPECT_NEAR(rmtdat.corner_cosine, c.cosine, 1e-12) << "case " << (&c - cases);
    EXPECT_EQ(cl.at, 0);
  }
  L(689) = 0;
  // A circle next: the tangent at the start point, unit(start - centre) x axis, here
  // (0,-1,0) x (0,0,1) = (-1,0,0): straight back.
  cl.records.clear();
  cl.circle(centre, axis);
  slomot();
  EXPECT_NEAR(rmtdat.corner_cosine, -1.0, 1e-12);
  EXPECT_NEAR(rmtdat.direction_next[0], -1.0, 1e-12);
  // A motion record the reader would skip (a NaN) is passed over; the next one counts.
  cl.records.clear();
  cl.motion(nan, 0.0, 0.0);
  cl.motion(10.0, 10.0, 0.0);
  slomot();
  EXPECT_NEAR(rmtdat.corner_cosine, 0.0, 1e-12);
}

TEST_F(Corners, CircleTangentReadsNothingAhead) {
  // On a circle the path goes on along the tangent at the end point: no corner, and the
  // records ahead are not read.
  lmtdat.circle = 1;
  rcircl.centre_m[0] = 10.0;
  rcircl.centre_m[1] = 5.0;
  rcircl.axis[2] = 1.0;
  L(473) = 1;  // a code at smooth corners: the tangent is one
  cl.motion(10.0, 10.0, 0.0);
  slomot();
  EXPECT_EQ(cl.reads, 0);
  EXPECT_DOUBLE_EQ(rmtdat.corner_cosine, 1.0);
  EXPECT_TRUE(code_due());
  lmtdat.circle = 0;
}

TEST_F(Corners, SecondBlockOfATwoBlockRapidMeasuresItsCorner) {
  // The spindle-axis block of a plunge, (10,0,5) down to (10,0,0), with the plane move
  // along +X next: the corner is measured again from the block's own travel (0,0,-1),
  // cosine 0, and a span is given at the 90-degree corner.
  L(689) = 1;
  R(1095) = 5.0;
  R(1136) = 10.0;
  R(1137) = 0.01;
  rmtdat.last_axis[0] = 10.0;
  rmtdat.last_axis[2] = 5.0;
  rmtdat.prev_machine_point[0] = 10.0;
  rmtdat.prev_machine_point[2] = 5.0;
  rmtdat.corner_cosine = 1.0;
  lmtdat.spindle_block = 1;
  time_feed() = 60.0;
  cl.motion(20.0, 0.0, 0.0);
  despan(0, 0, 1);
  EXPECT_NEAR(rmtdat.corner_cosine, 0.0, 1e-12);
  EXPECT_DOUBLE_EQ(rmtdat.direction_now[2], -1.0);
  EXPECT_EQ(lmtdat.spindle_block, 0);
  EXPECT_EQ(lmtdat.corner_again, 0);
  EXPECT_DOUBLE_EQ(rmtdat.corner_feed, 5.0);
  EXPECT_EQ(lmtdat.span_given, 0);  // the corner feed belonged to the span block only
  ASSERT_EQ(sink.nc.size(), 2u);    // the block up to the span, and the span
}

TEST_F(Corners, WrapConversionTurnsTheLinearTravelIntoAnAngle) {
  // Y wrapped onto the 4th axis on a cylinder of diameter 10: y = 20 is 720 / pi degrees;
  // Y itself stays where it was.
  imtdat.wrap_rotary_axis = 1;
  imtdat.wrap_linear_axis = 2;
  rmtdat.wrap_diameter = 10.0;
  rmtdat.wrap_start_angle = 0.0;
  rmtdat.prev_machine_point[1] = 3.0;
  rmtdat.machine_point[1] = 20.0;
  subrot(3);
  EXPECT_DOUBLE_EQ(rmtdat.machine_point[3], 20.0 * 360.0 / (kPi * 10.0));
  EXPECT_EQ(rmtdat.machine_point[1], 3.0);
  EXPECT_EQ(rmtdat.output_point[1], 3.0);
  EXPECT_EQ(rmtdat.output_point[3], rmtdat.machine_point[3]);
  EXPECT_EQ(rmtdat.wrap_start_angle, rmtdat.machine_point[3]);
  EXPECT_EQ(rmtdat.rotate_direction[0], 1.0);
  EXPECT_TRUE(sink.nc.empty());
  // Back to y = 5 on the 5th axis: turning the other way. A diameter below the resolution
  // is taken as the resolution.
  imtdat.wrap_rotary_axis = 2;
  rmtdat.wrap_start_angle = 100.0;
  rmtdat.wrap_diameter = 0.0;
  rmtdat.machine_point[1] = 5.0;
  subrot(3);
  EXPECT_EQ(rmtdat.wrap_diameter, M(41));
  EXPECT_DOUBLE_EQ(rmtdat.machine_point[4], 5.0 * 360.0 / (kPi * M(41)));
  EXPECT_EQ(rmtdat.rotate_direction[1], 1.0);
  rmtdat.wrap_start_angle = 1e9;
  rmtdat.machine_point[1] = 5.0;
  subrot(3);
  EXPECT_EQ(rmtdat.rotate_direction[1], -1.0);
}

class LatheThread : public Corners {
 protected:
  void SetUp() override {
    Corners::SetUp();
    I(1) = 0;
    I(6) = 0;
    I(897) = I(898) = 1;
    toolrun.lead = 0.1;
    toolrun.face_threading = 0;
    toolrun.lead_variable = 0;
    toolrun.fine = 0;
    toolrun.finish_given = 0;
    toolrun.restate_lead = 0;
    lmtdat.thread = 1;
    lspndt.on = 1;
    // A straight turning thread from (Z5, X2) to (Z1, X2).
    for (int k = 0; k < 3; ++k) rmtdat.prev_output_point[k] = rmtdat.last_axis[k] = 0.0;
    rmtdat.prev_output_point[0] = rmtdat.last_axis[0] = 5.0;
    rmtdat.prev_output_point[1] = rmtdat.last_axis[1] = 2.0;
    rmtdat.output_point[0] = rmtdat.machine_point[0] = 1.0;
    rmtdat.output_point[1] = rmtdat.machine_point[1] = 2.0;
    xcomon.cur(2) = xcomon.out(2) = 2.0;
  }
};

TEST_F(LatheThread, SurfaceSpeedAndReciprocalLeads) {
  // Under surface speed 100 at radius 2 the thread is cut at 6 x 100 / (2 pi) = 95.49,
  // 95 rpm; the lead words carry reciprocals (I(1394)), a lead share of 0 as 1 / M(41).
  lspndt.css = 1;
  rspndt.surface_speed = 100.0;
  R(84) = 9999.0;
  I(1394) = 1;
  I(138 + 19) = I(138 + 20) = 7;  // lead words with room for 1 / M(41): 5 whole digits
  I(213 + 19) = I(213 + 20) = 2;
  colset();  // the block's columns for these formats
  thdmot();
  EXPECT_EQ(rspndt.rpm, 95.0);
  EXPECT_EQ(xcomon.out(25), 95.0);
  EXPECT_DOUBLE_EQ(time_feed(), 0.1 * 95.0);
  EXPECT_DOUBLE_EQ(xcomon.cur(20), 10.0);
  EXPECT_DOUBLE_EQ(xcomon.cur(19), 1.0 / M(41));
  EXPECT_TRUE(sink.messages.empty());
  EXPECT_EQ(lmtdat.thread, 0);
  // Above the threading maximum the speed under surface speed is the maximum, without a
  // message.
  lmtdat.thread = 1;
  R(84) = 50.0;
  thdmot();
  EXPECT_EQ(rspndt.rpm, 50.0);
  EXPECT_TRUE(sink.messages.empty());
}

TEST_F(LatheThread, SearchForTheReturnEndsAtRecordsThatAreNotPartOfIt) {
  // After the threading block the record is dropped in every case; a return to the start
  // of the approach is dropped with it. RAPID and FEDRAT and source references lie on the
  // way; a circle, a multi-axis record, FINI or another post word end the search, and the
  // CL file goes back.
  lmtdat.thread = 0;
  struct Case {
    void (*fill)(Records&);
    int32_t at;
  } cases[] = {
      {[](Records& r) { r.post(5); r.other(1); r.post(1009); r.motion(5.0, 2.0, 0.0); }, 4},
      {[](Records& r) { r.post(1031); r.motion(5.0, 2.0, 0.0); }, 0},
      {[](Records& r) { r.other(3); r.motion(5.0, 2.0, 0.0); }, 0},
      {[](Records& r) { r.other(9); r.motion(5.0, 2.0, 0.0); }, 0},
      {[](Records& r) { r.motion(5.0, 2.5, 0.0); }, 0},
  };
  for (const Case& c : cases) {
    cl.records.clear();
    cl.at = 0;
    c.fill(cl);
    lmtdat.thread_check = 1;
    thread_check_area.start_point[0] = 5.0;
    thread_check_area.start_point[1] = 2.0;
    thread_check_area.start_point[2] = 0.0;
    int32_t answer = 0;
    thdchk(answer);
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(lmtdat.thread_check, 0);
    EXPECT_EQ(cl.at, c.at) << "case " << (&c - cases);
  }
  // Before a THREAD that does not start a thread (THREAD/LEAD) nothing is dropped.
  cl.records.clear();
  cl.at = 0;
  cl.post(1036, 326);
  int32_t answer = 1;
  thdchk(answer);
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(lmtdat.thread_check, 0);
}

}  // namespace
