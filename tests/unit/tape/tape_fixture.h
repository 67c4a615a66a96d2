// What the tape tests share: each test in a scratch directory of its own with the file layer
// started afresh and the tape-code items cleared (as tapcon starts), standard input holding
// enough empty answers for every wait for the operator, the console captured, and whole
// files written and read as bytes.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "include/machine_data.h"
#include "post/mdata/mdata.h"
#include "syss/cfix/fm.h"
#include "tape/tape.h"
#include "tests/unit/cfix/scratch_fixture.h"

namespace tape_test {

namespace fs = std::filesystem;

using cfix_test::slurp;
using cfix_test::spit;

inline std::string bytes(std::initializer_list<int> frames) {
  std::string s;
  for (int f : frames) s.push_back(static_cast<char>(f));
  return s;
}

inline std::vector<int> frames_of(const std::string& s) {
  std::vector<int> v;
  for (char c : s) v.push_back(static_cast<unsigned char>(c));
  return v;
}

class TapeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/tapetest.XXXXXX";
    dir_ = mkdtemp(tmpl);
    old_ = fs::current_path();
    fs::current_path(dir_);
    spit(dir_ / ".answers", std::string(500, '\n'));
    ASSERT_NE(std::freopen((dir_ / ".answers").c_str(), "r", stdin), nullptr);
    int32_t st = 0;
    fm1901(st);
    fm1900(st);
    ASSERT_EQ(st, 0);
    intchr();
    std::memset(&lcomon, 0, sizeof lcomon);
    std::memset(&icomon, 0, sizeof icomon);
    std::memset(&ccomon, 0, sizeof ccomon);
  }
  void TearDown() override {
    if (capturing_) testing::internal::GetCapturedStdout();
    int32_t st = 0;
    fm1901(st);
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  void capture() {
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    capturing_ = true;
  }
  // The console lines written since capture().
  std::string console() {
    std::fflush(stdout);
    capturing_ = false;
    return testing::internal::GetCapturedStdout();
  }
  // The files of the scratch directory but the answers.
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_))
      if (e.path().filename() != ".answers") names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // The end of block of an EIA reading with <EOB>, and of an ISO one with CR,LF.
  static void eia_eob() {
    L(414) = 1;
    L(749) = 1;
    C_set(424, "<EOB>");
    I(1752) = 5;
  }
  static void iso_cr_lf() {
    L(417) = L(418) = 1;
    C_set(424, "<CR><LF>");
    I(1752) = 8;
  }
  fs::path dir_, old_;
  bool capturing_ = false;
};

}  // namespace tape_test
