// Shared set-up of the run tests: defaults and a CL file written from records built in the
// test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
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
#include "post/run/main_loop.h"
#include "post/output/block_sink.h"
#include "tests/unit/output/memory_channels.h"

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

// Machine data defaults, the listing and the NC output open on in-memory channels, the
// block builder writing to them, messages to the listing only, unattended.
class RunTest : public testing::Test {
 protected:
  MemoryChannels io;
  void SetUp() override {
    int32_t status = 0;
    fm1901(status);  // a fresh file-channel layer for every test
    fm1900(status);
    ASSERT_EQ(status, 0);
    setenv("TZ", "UTC", 1);
    setenv("VNRX_TEST_CLOCK", "1772701500", 1);
    intchr();
    intdat(0);
    rclrdt.length_factor = 1.0;
    L(694) = 1;  // unattended: no status texts on the console
    L(435) = 0;  // messages not to the console
    L(436) = 1;  // messages to the listing
    cl_set_processing(true);
    outfiles::set_channel_io(&io);
    output_start_run();
    ppopen(1, C_view(2), iclrdt.listing_channel, status, 0);
    ppopen(1, C_view(3), iclrdt.nc_channel, status, 0);
    set_block_sink(&file_block_sink());
    connect_post_words();
    listing_taken_ = nc_taken_ = messages_taken_ = 0;
  }
  void TearDown() override {
    set_block_sink(nullptr);
    outfiles::set_channel_io(nullptr);
  }
  // The defaults again, with the channels and the quiet settings of the test kept.
  void defaults_again() {
    const int32_t listing = iclrdt.listing_channel, nc = iclrdt.nc_channel;
    intdat(0);
    iclrdt.listing_channel = listing;
    iclrdt.nc_channel = nc;
    rclrdt.length_factor = 1.0;
    L(694) = 1;
    L(435) = 0;
    L(436) = 1;
  }
  // NC records written since the last look.
  std::vector<std::string> nc() { return take(iclrdt.nc_channel, nc_taken_); }
  // Listing lines written since the last look (messages() keeps a look of its own).
  std::vector<std::string> listing() { return take(iclrdt.listing_channel, listing_taken_); }
  // Numbered messages in the listing lines written since the last look, as
  // "n record r" or "n record r field f" (f as printed).
  std::vector<std::string> messages() {
    std::vector<std::string> out;
    const std::vector<std::string> lines = take(iclrdt.listing_channel, messages_taken_);
    const std::string head = "*** RECORD NUMBER = ";
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
      if (lines[i].rfind(head, 0) != 0) continue;
      std::string text = trimmed(lines[i + 1]);
      int32_t n = 0;
      for (int32_t k = 1; k <= kMessageCount && n == 0; ++k)
        if (!text.empty() && trimmed(message_text(k)) == text) n = k;
      std::string rest = lines[i].substr(head.size());
      std::string entry = std::to_string(n) + " record " + trimmed(rest.substr(0, 6));
      const size_t field = rest.find("FIELD NUMBER = ");
      if (field != std::string::npos) entry += " field " + trimmed(rest.substr(field + 15, 2));
      out.push_back(entry);
    }
    return out;
  }
  static std::string trimmed(std::string_view s) {
    const size_t last = s.find_last_not_of(' ');
    return std::string(last == std::string_view::npos ? std::string_view() : s.substr(0, last + 1));
  }

 private:
  std::vector<std::string> take(int32_t channel, size_t& taken) {
    const std::vector<std::string>& all = io.lines(channel);
    std::vector<std::string> out(all.begin() + static_cast<long>(std::min(taken, all.size())), all.end());
    taken = all.size();
    return out;
  }
  size_t listing_taken_ = 0, nc_taken_ = 0, messages_taken_ = 0;
};
