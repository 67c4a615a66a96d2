// bench_gen_cl [-P=N] [-A] KIND POINTS FILE: writes a milling job of POINTS GOTO points as
//   clf  a binary CL file (the records pathcvt writes: a source-line record before each
//        record; -P=N packs N points, 1 to 20, into each motion record; -A makes it the
//        five-axis job, MULTAX points with tool axes),
//   iso  ISO 4343 CL text (80-column cards with sequence numbers),
//   cls  CL source for pathcvt.
// The three forms hold the same statements. It prints one line: the file, the points, the
// records (cards or lines for text) and the bytes.
// bench_gen_cl post COMMANDS FILE: writes a binary CL file of COMMANDS post commands and no
// motion (CYCLE/DRILL and CYCLE/OFF in turn, bench/toolpath.h); its line gives the commands
// in place of the points. The file is written beside its name
// and renamed into place once complete, so a failed run leaves nothing under the name.
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unistd.h>

#include "bench/toolpath.h"
#include "syss/console/console.h"
#include "syss/shar/arg.h"
#include "syss/shar/start.h"

namespace {

bool parse_count(const char* s, int64_t lo, int64_t hi, int64_t& v) {
  std::string_view t(s);
  auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  return r.ec == std::errc() && r.ptr == t.data() + t.size() && v >= lo && v <= hi;
}

int usage() {
  con::write_line("usage: bench_gen_cl [-P=N] [-A] clf|iso|cls POINTS FILE");
  con::write_line("       bench_gen_cl post COMMANDS FILE");
  return 2;
}

int run() {
  const char* args[8];
  int n = 0;
  for (int32_t i = 1; n < 8; ++i) {
    const char* a = ARG_get_argument(i);
    if (a == nullptr) break;
    args[n++] = a;
  }
  bench::ClOptions o;
  const int k = 0;
  int32_t argc = 0;
  char** argv = nullptr;
  ARG_get_argv(&argc, &argv);
  for (int32_t i = 1; i < argc; ++i) {
    std::string_view a(argv[i]);
    if (a.empty() || a[0] != '-') continue;
    if (a == "-A" || a == "-a") {
      o.tool_axes = true;
      continue;
    }
    if (a.size() < 3 || (a[1] != 'P' && a[1] != 'p') || a[2] != '=') {
      con::write_line("bench_gen_cl: switch not known: " + std::string(a));
      return 2;
    }
  }
  int32_t status = 0;
  const char* per = ARG_get_switch("P", 1, &status);
  if (status == 0 && per != nullptr) {
    int64_t p;
    if (!parse_count(per, 1, 20, p)) {
      con::write_line(std::string("bench_gen_cl: points per record must be 1 to 20: ") + per);
      return 2;
    }
    o.per_record = static_cast<int32_t>(p);
  }
  if (n - k != 3) return usage();
  std::string_view kind(args[k]);
  const bool post = kind == "post";
  if (post) o.kind = bench::ClKind::Binary;
  else if (kind == "clf") o.kind = bench::ClKind::Binary;
  else if (kind == "iso") o.kind = bench::ClKind::Iso;
  else if (kind == "cls") o.kind = bench::ClKind::Source;
  else return usage();
  if (o.per_record != 1 && (o.kind != bench::ClKind::Binary || post)) {
    con::write_line("bench_gen_cl: -P applies to clf only");
    return 2;
  }
  if (o.tool_axes && (o.kind != bench::ClKind::Binary || post)) {
    con::write_line("bench_gen_cl: -A applies to clf only");
    return 2;
  }
  // The ISO cards number statements with 8 digits.
  if (post) {
    if (!parse_count(args[k + 1], 1, 90000000, o.points)) {
      con::write_line(std::string("bench_gen_cl: COMMANDS must be 1 to 90000000: ") + args[k + 1]);
      return 2;
    }
  } else if (!parse_count(args[k + 1], 50, 90000000, o.points)) {
    con::write_line(std::string("bench_gen_cl: POINTS must be 50 to 90000000: ") + args[k + 1]);
    return 2;
  }
  std::string name = args[k + 2];
  std::string temp = name + ".part" + std::to_string(getpid());
  std::FILE* f = std::fopen(temp.c_str(), "wbx");
  if (f == nullptr) {
    con::write_line("bench_gen_cl: cannot create " + temp + ": " + std::strerror(errno));
    return 1;
  }
  static char buffer[1 << 20];
  std::setvbuf(f, buffer, _IOFBF, sizeof buffer);
  bench::ClCounts c;
  bool ok = post ? bench::write_post_commands(f, o.points, c) : bench::write_cl(f, o, c);
  ok = std::fclose(f) == 0 && ok;
  if (!ok || std::rename(temp.c_str(), name.c_str()) != 0) {
    int e = errno;
    std::remove(temp.c_str());
    con::write_line("bench_gen_cl: cannot write " + name + ": " + std::strerror(e));
    return 1;
  }
  con::write_line(name + ": " + std::to_string(post ? c.statements : c.points) + (post ? " post commands, " : " points, ") +
                  std::to_string(c.records) + " records, " + std::to_string(c.bytes) + " bytes");
  return 0;
}

}  // namespace

extern "C" int MAIN__() {
  sys_ftn_init_main();
  int rc = run();
  con::flush();
  if (rc != 0) std::exit(rc);
  return 0;
}
