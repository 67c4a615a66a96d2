// bench_cl_read FILE: reads a CL file record by record the way the postprocessor's record
// reader does, and prints how long it took:
//   <file>: <records> records, <points> points, <seconds> s, <points per second> points/s
// A name ending in ".iso" is ISO 4343 text, read statement by statement by the ISO reader;
// any other name is a binary CL file, read through a binary channel with fm1101 (the length
// word) and fm1103 (the rest of the record). Reading stops at FINI. A record that breaks
// the format, or a file without FINI, is reported and the exit status is 1.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "include/cl_record.h"
#include "include/run_state.h"
#include "post/mdata/mdata.h"
#include "post/run/iso_reader.h"
#include "syss/cfix/fm.h"
#include "syss/console/console.h"
#include "syss/shar/arg.h"
#include "syss/shar/start.h"

namespace {

struct Totals {
  long long records = 0, points = 0;
};

// The points of a motion record of item_count items: items 1 and 2 are not used.
long long motion_points(int32_t item_count) { return item_count > 2 ? (item_count - 2) / 3 : 0; }

bool read_binary(const std::string& name, Totals& t) {
  cmsg n;
  cmsg_ftn_convert_char_to_cmsg(name, L_SPEC, n);
  int32_t chan = 0, status = 0;
  fm1000(n, 1, 21, chan);
  if (chan < 0) {
    con::write_line("bench_cl_read: cannot open " + name);
    return false;
  }
  static int32_t record[kClRecordWords];
  const int32_t one = 1;
  bool ok = false;
  for (;;) {
    fm1101(chan, one, record, status);
    if (status < 0) {
      con::write_line("bench_cl_read: " + name + " ends without FINI");
      break;
    }
    const int32_t length = record[0];
    if (length < 12 || length > 4 * kClRecordWords || length % 4 != 0) {
      con::write_line("bench_cl_read: bad record length " + std::to_string(length) + " in " + name);
      break;
    }
    const int32_t rest = length - 4;
    fm1103(chan, rest, record + 1, status);
    if (status < 0) {
      con::write_line("bench_cl_read: " + name + " ends inside a record");
      break;
    }
    ++t.records;
    if (record[2] == 5000) t.points += motion_points((length - 16) / 8);
    if (record[2] == 14000) {
      ok = true;
      break;
    }
  }
  fm1400(chan, 0, status);
  return ok;
}

bool read_iso(const std::string& name, Totals& t) {
  rclrdt.length_factor = 1.0;
  isorel.chord_tolerance = 0.0005;
  isoint.cl_file_type = 96;
  int32_t status = 0;
  iso_text_open(name, iclrdt.cl_channel, status);
  if (status < 0) {
    con::write_line("bench_cl_read: cannot open " + name);
    return false;
  }
  static int32_t record[kClRecordWords];
  for (;;) {
    int32_t item_count = 0;
    isord(record, item_count);
    ++t.records;
    if (record[2] == 5000) t.points += motion_points(item_count);
    if (record[2] == 14000) break;
  }
  iso_text_close(iclrdt.cl_channel, status);
  return true;
}

int run() {
  const char* a = ARG_get_argument(1);
  if (a == nullptr || ARG_get_argument(2) != nullptr) {
    con::write_line("usage: bench_cl_read FILE");
    return 2;
  }
  std::string name(a);
  const bool iso = name.size() > 4 && name.compare(name.size() - 4, 4, ".iso") == 0;
  Totals t;
  auto t0 = std::chrono::steady_clock::now();
  bool ok = iso ? read_iso(name, t) : read_binary(name, t);
  double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  if (!ok) return 1;
  char line[256];
  std::snprintf(line, sizeof line, "%s: %lld records, %lld points, %.3f s, %.0f points/s", name.c_str(),
                t.records, t.points, s, s > 0 ? static_cast<double>(t.points) / s : 0.0);
  con::write_line(line);
  return 0;
}

}  // namespace

extern "C" int MAIN__() {
  sys_ftn_init_main();
  intchr();
  intdat(0);
  int rc = run();
  fm1901();
  con::flush();
  if (rc != 0) std::exit(rc);
  return 0;
}
