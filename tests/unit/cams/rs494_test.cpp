// RS-494: the statement normalisation over a run of statements, the number and major words
// of BCL, trailing zeros, and the shipped vocabularies of the ISO and RS-494 writers.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "cams/clf_aclclf.h"
#include "cams/clf_bclclf.h"
#include "cams/clf_files.h"
#include "cams/clf_rec.h"
#include "cams/clf_voc.h"
#include "cams/cmem.h"
#include "post/run/cl_vocabulary.h"

namespace {

std::string data_dir() {
  std::string f = __FILE__;  // .../tests/unit/cams/rs494_test.cpp
  return f.substr(0, f.rfind("/tests/unit/")) + "/data";
}

class Rs494 : public ::testing::Test {
 protected:
  void SetUp() override {
    char d[] = "/tmp/cams_rs494.XXXXXX";
    dir_ = mkdtemp(d);
    pool_ = CMEM_create_pool(8, "rs494", __LINE__, __FILE__);
  }
  void TearDown() override {
    CMEM_free_pool(pool_, __LINE__, __FILE__);
    std::system(("rm -rf " + dir_).c_str());
  }
  CLF_line* read(const std::string& text) {
    std::string name = dir_ + "/src.cls";
    std::ofstream(name, std::ios::binary) << text;
    int32_t ch = clf_files::open_text_read(name.c_str());
    CLF_line* list = nullptr;
    EXPECT_EQ(CLF_recread(ch, pool_, &list, -1), 0);
    clf_files::close(ch, 0);
    return list;
  }
  // Each statement of the source normalised in turn (counter from 0, as for one CL file) and
  // rebuilt unless it was left alone: "result text" per statement, then the messages.
  std::vector<std::string> normalise(const std::string& source, int32_t feed_flag = 0) {
    std::string err_name = dir_ + "/err.txt";
    int32_t err = clf_files::create_text(err_name.c_str());
    std::vector<std::string> out;
    int32_t counter = 0;
    static CLF_stmt stmt;
    static CLF_major major;
    static CLF_fields f;
    for (CLF_line* node = read(source); node; node = stmt.next) {
      int32_t pos = CLF_getmajor(node, nullptr, &major, &stmt);
      CLF_getfields(&stmt, nullptr, &major, pos, -1, &f, err);
      int32_t r = CLF_aclnorm(&f, &stmt, counter++, feed_flag, err);
      if (r != 1) CLF_recbld(&f, &stmt);
      out.push_back(std::to_string(r) + " " + stmt.text);
    }
    clf_files::close(err, 0);
    std::ifstream in(err_name);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    std::remove(err_name.c_str());
    return out;
  }
  std::string dir_;
  CMEM_pool* pool_ = nullptr;
};

using Lines = std::vector<std::string>;

TEST_F(Rs494, CycleFormsFillWhatTheStatementLeavesOut) {
  EXPECT_EQ(normalise("CYCLE/DRILL,FEDTO,-1.5,IPM,10,RAPTO,0.1\n"
                      "CYCLE/DRILL,FEDTO,2\n"
                      "CYCLE/ON,FEDTO,3\n"
                      "CYCLE/DRILL,DEEP,FEDTO,2,STEP,0.5,0.05,MMPM,100,RAPTO,1\n"
                      "CYCLE/BORE,FEDTO,1\n"
                      "CYCLE/BORE,DRAG,FEDTO,1\n"
                      "CYCLE/BORE,NODRAG,FEDTO,1,RTRCTO,+2\n"
                      "CYCLE/DRILL,CSINK,CSKDIA,0.4,TLANGL,-90,IPR,0.1\n"
                      "CYCLE/DRILL,CSINK\n"
                      "CYCLE/DRILL,DWELL,3,FEDTO,1\n"
                      "CYCLE/DRILL,FEDTO,1,IPM,5,RAPTO,1,DWELL,2\n"
                      "CYCLE/DRILL,FEDTO,3\n"
                      "CYCLE/ON,TLANGL,45\n"
                      "CYCLE/OFF\n"),
            (Lines{
                "0 CYCLE/DRILL,1.5,FPM,10,0.1",
                "0 CYCLE/DRILL,2,FPM,10,0.1",
                "0 CYCLE/DRILL,3,FPM,10,0.1",
                // The clearance value is the STEP's second value; MMPM becomes FPM.
                "0 CYCLE/DEEP,2,INCR,0.5,FPM,100,1,0.05",
                "0 CYCLE/REAM,1,FPM,100,1",
                "0 CYCLE/BORE,1,FPM,100,1",
                "0 CYCLE/BORE,NODRAG,1,FPM,100,2",
                "0 CYCLE/CSINK,0.4,90,FPR,0.1,2",
                // Depth and tool angle of a CSINK from memory.
                "0 CYCLE/CSINK,0.4,90,FPR,0.1,2",
                // DRILL,DWELL is a FACE cycle; the field after DWELL ends the form.
                "0 CYCLE/FACE,1,FPR,0.1,2,3",
                "0 CYCLE/DRILL,1,FPM,5,1,2",
                // No DWELL of its own: the previous DRILL form's dwell carries over.
                "0 CYCLE/DRILL,3,FPM,5,1,2",
                // TLANGL is not a parameter of the saved cycle: added, with a warning.
                "0 CYCLE/DRILL,3,45,FPM,5,1,2",
                "1 CYCLE/OFF",
                "line 13**Warning:not predefined param (ambiguity!)",
            }));
}

TEST_F(Rs494, UndefinedParametersAndTheStartOfAFile) {
  EXPECT_EQ(normalise("CYCLE/ON\n"
                      "CUTCOM/ON\n"
                      "CUTCOM/RIGHT\n"
                      "CUTCOM/OFF\n"
                      "CUTCOM/ON\n"
                      "CYCLE/DRILL,IPM,5\n"),
            (Lines{
                "-1 CYCLE/ON",
                "-1 CUTCOM/undefined CUTCOM/LEFT or RIGHT",
                "0 CUTCOM/RIGHT",
                "0 CUTCOM/OFF",
                "0 CUTCOM/RIGHT",
                "-1 CYCLE/DRILL,undefined FEDTO,FPM,5,undefined RAPTO/RTRCTO",
                "line 1**no previously active CYCLE",
                "line 2**undefined CUTCOM/LEFT or RIGHT",
                "line 6**undefined FEDTO",
                "line 6**undefined RAPTO/RTRCTO",
            }));
  // A new file (counter 0) forgets the cycle and the side of the file before.
  EXPECT_EQ(normalise("CYCLE/DRILL,FEDTO,1,IPM,5,RAPTO,1\nCUTCOM/LEFT\n").size(), 2u);
  EXPECT_EQ(normalise("CYCLE/ON\nCUTCOM/ON\n"),
            (Lines{"-1 CYCLE/ON", "-1 CUTCOM/undefined CUTCOM/LEFT or RIGHT",
                   "line 1**no previously active CYCLE", "line 2**undefined CUTCOM/LEFT or RIGHT"}));
}

TEST_F(Rs494, RenamesAndThreads) {
  EXPECT_EQ(normalise("FEDRAT/10,IPM\n"
                      "FEDRAT/0.2,MMPR\n"
                      "SPINDL/300,TPI,8\n"
                      "SPINDL/300,TPI,0\n"
                      "SPINDL/300,TPI\n"
                      "GOHOME/RAPTO,2,ZOFF,1,DWELL,DWELL,PITCH,2,STEP,1\n"
                      "THREAD/TURN,0.5,2\n"
                      "THREAD/FACE,1,TURN,2\n"
                      "THREAD/5\n"
                      "THREAD/OFF\n"
                      "PPRINT TPI\n"
                      "SPINDL/300,CLW\n"),
            (Lines{
                "0 FEDRAT/10,FPM",
                "0 FEDRAT/0.2,FPR",
                "0 SPINDL/300,LEAD,0.125",
                "-1 SPINDL/300,LEAD,0",
                "-1 SPINDL/300,LEAD",
                "0 GOHOME/LENGTH,1,LEAD,2,INCR,1",
                "0 THREAD/0.5,2,TURN",
                "0 THREAD/1,2,FACE,TURN",
                "0 THREAD/ON",
                "1 THREAD/OFF",
                "1 PPRINT TPI",  // the field of a text statement is its text
                "1 SPINDL/300,CLW",
                "line 4**TPI needs a thread count other than 0",
                "line 5**TPI needs a thread count other than 0",
            }));
  EXPECT_EQ(normalise("FEDRAT/10,IPM\nCYCLE/DRILL,FEDTO,1,MMPR,2,RAPTO,3\n", 1),
            (Lines{"1 FEDRAT/10,IPM", "0 CYCLE/DRILL,1,MMPR,2,3"}));
}

TEST(Rs494Numbers, TrimZero) {
  struct Case { const char* in; const char* out; } cases[] = {
      {"10.5000000", "10.5"}, {"100.0000000", "100."}, {"0.0000000", "0."},
      {"-0.2500000", "-0.25"}, {"2.5 \t", "2.5"}, {"7\xa0", "7"},
  };
  for (const Case& c : cases) {
    char t[32];
    std::snprintf(t, sizeof t, "%s", c.in);
    CLF_trimzero(t);
    EXPECT_STREQ(t, c.out) << c.in;
  }
}

TEST(Rs494Numbers, NumberAndMajorWords) {
  EXPECT_EQ(CLF_bclnumber(15000.0), 0x00003A98u);
  EXPECT_EQ(CLF_bclnumber(-20000.0), 0xFFFFB1E0u);
  EXPECT_EQ(CLF_bclnumber(-0.5), 0u);  // toward zero
  EXPECT_EQ(CLF_bclnumber(-1.9), 0xFFFFFFFFu);
  EXPECT_EQ(CLF_bclnumber(1073741824.0), 0x40000000u);
  CLF_stmt stmt{};
  stmt.number = 7;
  // Motion and FINI take no vocabulary code; the sequence above 65535 is taken modulo 65534.
  EXPECT_EQ(CLF_bclmajor(0x9001u, 65536, "GOTO", nullptr, &stmt, -1), 0x90010002u);
  EXPECT_EQ(CLF_bclmajor(0x9201u, 65535, "GOTO", nullptr, &stmt, -1), 0x9201FFFFu);
  EXPECT_EQ(CLF_bclmajor(0x8000u, 12, "FINI", nullptr, &stmt, -1), 0x8000000Cu);
  EXPECT_EQ(CLF_bclmajor(0x8000u, 12, "SPINDL", nullptr, &stmt, -1), 0xFFFFFFFFu);
  EXPECT_EQ(CLF_bclminor("CLW", nullptr, &stmt, -1), 0xFFFFFFFFu);
}

CLF_voc* read_voc(CMEM_pool* pool, const char* name) {
  int32_t ch = clf_files::open_text_read((data_dir() + "/" + name).c_str());
  EXPECT_GT(ch, 0) << name;
  CLF_voc* list = nullptr;
  EXPECT_EQ(CLF_vocread(ch, pool, &list, -1), 0);
  clf_files::close(ch, 0);
  return list;
}

// iso.voc holds every word the ISO 4343 reader of the postprocessor knows, so that the ISO
// writer accepts what the reader can read. The statements the reader handles itself (codes
// below 0) are the converter's built-in words or written without a lookup (MOVARC, MULTAX).
TEST_F(Rs494, ShippedIsoVocHoldsTheReaderWords) {
  CLF_voc* list = read_voc(pool_, "iso.voc");
  for (const auto& table : {cl_major_words(), cl_minor_words()})
    for (const ClWord& w : table) {
      if (w.code > 0) {
        EXPECT_NE(CLF_voc_find(list, w.word), nullptr) << w.word;
      }
    }
}

// bcl.voc holds the words the RS-494 writers name, with the codes of the CL words (SPINDL
// 1031 and CLW 60 as the writers' worked example has them).
TEST_F(Rs494, ShippedBclVocHoldsTheWritersWords) {
  CLF_voc* bcl = read_voc(pool_, "bcl.voc");
  CLF_voc* apt = read_voc(pool_, "apt.voc");
  EXPECT_EQ(CLF_voc_find(bcl, "SPINDL")->code, 1031);
  EXPECT_EQ(CLF_voc_find(bcl, "CLW")->code, 60);
  for (const char* w : {"THREAD", "UNITS", "RAPID", "CYCLE", "CUTCOM", "FEDRAT", "MACHIN", "PARTNO",
                        "PPRINT", "INSERT", "MACH", "DISPLY", "ON", "OFF", "INCHES", "MM", "OUT",
                        "SCALE", "DRILL", "DEEP", "BRKCHP", "CSINK", "FACE", "BORE", "REAM", "NODRAG",
                        "INCR", "FPM", "FPR", "IPM", "IPR", "MMPM", "MMPR", "LEFT", "RIGHT", "LENGTH",
                        "LEAD", "TURN"}) {
    ASSERT_NE(CLF_voc_find(bcl, w), nullptr) << w;
    EXPECT_EQ(CLF_voc_find(bcl, w)->code, CLF_voc_find(apt, w)->code) << w;
  }
}

}  // namespace
