#include "post/run/run_sink.h"

#include "include/cl_record.h"
#include "post/output/block_sink.h"
#include "post/run/output_iface.h"

namespace {
class RunBlockSink final : public BlockSink {
 public:
  void nc_record(std::string_view text) override {
    gpwrit(iclrdt.nc_channel, text, static_cast<int32_t>(text.size()), 1);
  }
  void listing_line(std::string_view text) override { prnter(text); }
  void message(int32_t n, int32_t field) override { pp_error(n, field); }
  void date_time(std::span<char, 9> date, std::span<char, 8> time) override { clock_date_time(date, time); }
};
RunBlockSink run_block_sink;
}  // namespace

void run_sink_connect() { set_block_sink(&run_block_sink); }
