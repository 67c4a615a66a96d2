// What the channel-layer tests share: counted names, whole-file reads and writes, and a
// fixture that runs each test in a scratch directory of its own with the layer started
// afresh.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "syss/cfix/fm.h"

namespace cfix_test {

namespace fs = std::filesystem;

// A name as a counted string (the length as given; at most 132 characters are copied).
inline cmsg C(const std::string& s) {
  cmsg c;
  c.length = static_cast<int32_t>(s.size());
  std::memcpy(c.chars, s.data(), s.size() > 132 ? 132 : s.size());
  return c;
}

inline std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void spit(const fs::path& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }

// Each test in a new scratch directory as the current one, with no logical-name settings
// from outside; the layer is stopped and started again around it.
class ScratchDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* v : {"cwd", "VNRX_OPTION", "VNRX_LIB1", "VNRX_LIB2", "MB_CHARS"}) unsetenv(v);
    char tmpl[] = "/tmp/cfixtest.XXXXXX";
    dir_ = mkdtemp(tmpl);
    old_ = fs::current_path();
    fs::current_path(dir_);
    int32_t st = 0;
    fm1901(st);
    fm1900(st);
    ASSERT_EQ(st, 0);
  }
  void TearDown() override {
    int32_t st = 0;
    fm1901(st);
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  fs::path dir_, old_;
};

}  // namespace cfix_test
