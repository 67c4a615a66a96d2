// Time of two paths every CL point goes through: the NC block builder making one
// X/Y/Z/F block (listing off and on, the lines dropped by the sink), and reading a binary
// CL file record by record through the channel layer.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "bench/toolpath.h"
#include "include/cl_record.h"
#include "include/machine_data.h"
#include "include/output_state.h"
#include "post/mdata/mdata.h"
#include "post/output/block_sink.h"
#include "post/output/output.h"
#include "syss/cfix/fm.h"
#include "syss/shar/start.h"

namespace {

// Drops what the builder hands over, keeping only a count so that nothing is elided.
class CountingSink : public BlockSink {
 public:
  size_t nc = 0, listing = 0;
  void nc_record(std::string_view text) override { nc += text.size(); }
  void listing_line(std::string_view text) override { listing += text.size(); }
  void message(int32_t, int32_t) override {}
  void date_time(std::span<char, 9> date, std::span<char, 8> time) override { clock_date_time(date, time); }
};
CountingSink sink;

// Machine data of a 3-axis mill with G01 as the linear motion code, then the steps of a
// load the builder relies on.
void machine_defaults(int32_t listing) {
  connect_output_to_machine_data();
  intchr();
  intdat(0);
  I(484) = 2;
  I(439) = 8;
  I(440) = 19;
  I(5950) = 30;
  I(462) = 34;
  I(749) = listing;
  outrun.block_counter = I(135) - 1;
  initcm();  // the load's own step: listing value columns and their start column
  if (R(1204) == 0.0) R(1204) = std::pow(10.0, I(184)) - 1.0;
  xcomon.cur(46) = xcomon.out(46) = R(1211) - R(1210);
  set_block_sink(&sink);
}

// One block per iteration: X, Y and Z change every block; with change_feed F does too.
// With narrow the registers are set up as a motion of X, Y, Z and F alone would (the
// three axes, then the feed with the block written); otherwise over all 75 registers.
void block(benchmark::State& state, int32_t listing, bool change_feed, bool narrow = false) {
  machine_defaults(listing);
  sink.nc = sink.listing = 0;
  double x = 1.0, y = 2.0, z = -0.5, f = 60.0;
  int64_t n = 0;
  for (auto _ : state) {
    ++n;
    xcomon.cur(1) = x + 0.0013 * static_cast<double>(n & 1023);
    xcomon.cur(2) = y + 0.0007 * static_cast<double>(n & 511);
    xcomon.cur(3) = z - 0.0001 * static_cast<double>(n & 255);
    xcomon.cur(24) = change_feed ? f + static_cast<double>(n & 7) : f;
    flgset(2, 0);
    if (narrow) {
      setup(1, 3, 0);
      setup(24, 24, 1);
    } else {
      setup(1, 75, 1);
    }
  }
  // The characters of NC output and listing per block show that blocks were made.
  const double blocks = static_cast<double>(state.iterations());
  state.counters["nc_chars"] = static_cast<double>(sink.nc) / blocks;
  state.counters["listing_chars"] = static_cast<double>(sink.listing) / blocks;
  state.SetItemsProcessed(state.iterations());
  set_block_sink(nullptr);
}
void BM_block_xyz_listing_off(benchmark::State& s) { block(s, 0, false); }
void BM_block_xyzf_listing_off(benchmark::State& s) { block(s, 0, true); }
void BM_block_xyzf_listing_on(benchmark::State& s) { block(s, 1, true); }
void BM_block_xyzf_narrow_listing_off(benchmark::State& s) { block(s, 0, true, true); }
void BM_block_xyzf_narrow_listing_on(benchmark::State& s) { block(s, 1, true, true); }
BENCHMARK(BM_block_xyz_listing_off);
BENCHMARK(BM_block_xyzf_narrow_listing_off);
BENCHMARK(BM_block_xyzf_narrow_listing_on);
BENCHMARK(BM_block_xyzf_listing_off);
BENCHMARK(BM_block_xyzf_listing_on);

// A binary CL file of the generated job, written once into a private directory.
struct ClFile {
  std::string dir, name;
  int64_t points = 0;
  ClFile() {
    char tmpl[] = "/tmp/bench_post.XXXXXX";
    if (mkdtemp(tmpl) == nullptr) std::abort();
    dir = tmpl;
    name = dir + "/job.clf";
    std::FILE* f = std::fopen(name.c_str(), "wb");
    bench::ClOptions o;
    o.points = 20000;
    bench::ClCounts c;
    if (f == nullptr || !bench::write_cl(f, o, c) || std::fclose(f) != 0) std::abort();
    points = c.points;
  }
  ~ClFile() {
    std::remove(name.c_str());
    rmdir(dir.c_str());
  }
};

// The whole file per iteration: open, the length word and the rest of every record, close.
void BM_cl_channel_read(benchmark::State& state) {
  static ClFile file;
  cmsg n;
  cmsg_ftn_convert_char_to_cmsg(file.name, L_SPEC, n);
  static int32_t record[kClRecordWords];
  const int32_t one = 1;
  int64_t records = 0;
  for (auto _ : state) {
    int32_t chan = 0, status = 0;
    fm1000(n, 1, 21, chan);
    if (chan < 0) {
      state.SkipWithError("cannot open the CL file");
      break;
    }
    for (;;) {
      fm1101(chan, one, record, status);
      if (status < 0 || record[0] < 12 || record[0] > 4 * kClRecordWords) break;
      const int32_t rest = record[0] - 4;
      fm1103(chan, rest, record + 1, status);
      if (status < 0) break;
      ++records;
      if (record[2] == 14000) break;
    }
    fm1400(chan, 0, status);
  }
  state.SetItemsProcessed(state.iterations() * file.points);
  state.counters["records"] = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_cl_channel_read)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  SYS_set_process_arguments(argc, argv);
  if (sys_ftn_init_main() < 0) return 1;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fm1901();
  return 0;
}
