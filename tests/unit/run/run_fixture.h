// Shared set-up of the run tests: defaults, a CL file written from records built in the
// test, and the calls the stand-in routines noted.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "include/cl_record.h"
#include "include/machine_data.h"
#include "include/motion_state.h"
#include "include/run_state.h"
#include "post/mdata/mdata.h"
#include "syss/cfix/fm.h"
#include "post/run/cl_channel.h"
#include "post/run/cl_input.h"
#include "post/run/placeholder_log.h"
#include "post/run/run_sink.h"

// One item of a record being built.
struct ClItem {
  int32_t first, second;
  static ClItem word(int32_t code) { return {0, code}; }
  static ClItem value(double v) {
    ClItem it;
    std::memcpy(&it, &v, 8);
    return it;
  }
};

class ClFile {
 public:
  static constexpr int32_t kRealLength = INT32_MIN;  // the length word the items give
  ClFile& record(int32_t cls, int32_t subtype, std::vector<ClItem> items = {}, int32_t length = kRealLength) {
    const int32_t real = 16 + 8 * static_cast<int32_t>(items.size());
    put(length != kRealLength ? length : real);
    put(++sequence_);
    put(cls);
    put(subtype);
    for (const ClItem& it : items) { put(it.first); put(it.second); }
    return *this;
  }
  ClFile& post(int32_t major, std::vector<ClItem> items = {}) { return record(2000, major, std::move(items)); }
  ClFile& fini() { return record(14000, 0); }
  ClFile& cut(size_t n) { bytes_.resize(n > bytes_.size() ? 0 : bytes_.size() - n); return *this; }
  size_t size() const { return bytes_.size(); }

  // Writes the file and opens it as the CL channel of the run.
  void open(const std::string& name) {
    path_ = testing::TempDir() + name;
    std::FILE* f = std::fopen(path_.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes_.data(), 1, bytes_.size(), f);
    std::fclose(f);
    int32_t status = 0;
    clf_open(path_, iclrdt.cl_channel, status);
    ASSERT_EQ(status, 0);
  }
  ~ClFile() {
    int32_t status = 0;
    if (iclrdt.cl_channel >= 0) clf_close(iclrdt.cl_channel, status);
    if (!path_.empty()) std::remove(path_.c_str());
  }

 private:
  void put(int32_t v) {
    unsigned char b[4];
    std::memcpy(b, &v, 4);
    bytes_.insert(bytes_.end(), b, b + 4);
  }
  std::vector<unsigned char> bytes_;
  int32_t sequence_ = 0;
  std::string path_;
};

class RunTest : public testing::Test {
 protected:
  void SetUp() override {
    int32_t status = 0;
    fm1901(status);  // a fresh file-channel layer for every test
    fm1900(status);
    ASSERT_EQ(status, 0);
    intchr();
    intdat(0);
    rclrdt.length_factor = 1.0;
    L(694) = 1;  // unattended: no status texts on the console
    cl_set_processing(true);
    run_sink_connect();
    placeholder_clear();
  }
  static std::vector<std::string> calls() {
    std::vector<std::string> c = placeholder_calls();
    placeholder_clear();
    return c;
  }
};
