// In-memory channels for the listing and NC output tests: every open file is a list of
// lines; a name can be made to fail on open and a channel on write.
#pragma once

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "include/cl_record.h"
#include "include/machine_data.h"
#include "include/output_state.h"
#include "include/run_state.h"
#include "post/mdata/mdata.h"
#include "post/output/channel_io.h"
#include "post/output/listing_pages.h"
#include "post/output/messages.h"
#include "post/output/nc_files.h"

class MemoryChannels : public outfiles::ChannelIo {
 public:
  struct File {
    std::string name;
    int32_t access = 0, type = 0;
    std::vector<std::string> lines;
    bool open = true;
    int32_t disposition = -1;
  };
  std::map<int32_t, File> files;
  std::map<std::string, int32_t> fail_open;  // name -> status
  int32_t fail_write = 0;                    // status returned by every write when not 0

  int32_t open_text(std::string_view name, int32_t access, int32_t type) override {
    return open(name, access, type);
  }
  int32_t open_binary(std::string_view name, int32_t access, int32_t type) override {
    return open(name, access, type);
  }
  int32_t write_line(int32_t channel, std::string_view text) override {
    if (fail_write != 0) return fail_write;
    auto it = files.find(channel);
    if (it == files.end() || !it->second.open) return -14;
    it->second.lines.emplace_back(text);
    return 0;
  }
  int32_t close(int32_t channel, int32_t disposition) override {
    auto it = files.find(channel);
    if (it == files.end() || !it->second.open) return -14;
    it->second.open = false;
    it->second.disposition = disposition;
    return 0;
  }
  const std::vector<std::string>& lines(int32_t channel) { return files[channel].lines; }

 private:
  int32_t open(std::string_view name, int32_t access, int32_t type) {
    auto f = fail_open.find(std::string(name));
    if (f != fail_open.end()) return f->second;
    const int32_t channel = static_cast<int32_t>(files.size()) + 3;
    files[channel] = File{std::string(name), access, type, {}, true, -1};
    return channel;
  }
};

// Machine data defaults, a listing open on an in-memory channel, the console kept quiet
// (unattended, messages not to the console) and the clock pinned to
// 2026-03-05 09:05 UTC.
class ListingTest : public ::testing::Test {
 protected:
  MemoryChannels io;
  int32_t listing = -1;
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    setenv("VNRX_TEST_CLOCK", "1772701500", 1);
    intchr();
    intdat(0);
    outfiles::set_channel_io(&io);
    output_start_run();
    L(694) = 1;
    L(435) = 0;
    int32_t status = 0;
    ppopen(1, C_view(2), iclrdt.listing_channel, status, 0);
    listing = iclrdt.listing_channel;
  }
  void TearDown() override { outfiles::set_channel_io(nullptr); }
  const std::vector<std::string>& out() { return io.lines(listing); }
};
