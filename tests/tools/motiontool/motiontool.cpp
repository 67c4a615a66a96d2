// Test driver of the motion processor: sets the machine-data defaults, takes item settings
// and a script of CL motion records and of the state the post commands would set, runs
// each record through the motion processor and prints the NC records, listing lines and
// numbered messages it produces, and the machining time.
//
//   motiontool REQUEST...
// Requests, done in order:
//   I(n)=v R(n)=v M(n)=v L(n)=v C(n)=text   change an item (I(a..b)=v fills a range)
//   layout                 a column layout: N at 2, codes at 8, X 12, Y 24, Z 36, F 48
//   FROM/x,y,z[,i,j,k]     a FROM record (3 or 6 values by the multi-axis mode)
//   GOTO/v,v,...           a GOTO record with any number of values
//   multax(0|1)            points of 3 or 6 values
//   rapid                  the next motion is a rapid move
//   toolchange             the next motion is the first after a tool change (full position)
//   fedrat(f)              the programmed feed M(1)
//   trans(x,y,z) origin(x,y,z)   the TRANS and ORIGIN vectors
//   incr absol             a switch to incremental or absolute output at the next motion
//   record(n)              the CL record number of the next record
//   time                   print the machining time total in minutes
//   travel                 print the travel minimum and maximum of X, Y, Z
// Before the first request that is not an item setting, the steps of a machine-data load
// that the block builder relies on are done.
// Output lines: NC[record], LS[listing line], MSG n field, TIME t, TRAVEL ...
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "include/cl_record.h"
#include "include/machine_data.h"
#include "include/motion_state.h"
#include "include/output_state.h"
#include "include/run_state.h"
#include "post/mdata/mdata.h"
#include "post/motion/motion.h"
#include "post/motion/run_flags.h"
#include "post/output/block_sink.h"
#include "post/output/output.h"
#include "syss/cfix/fm.h"
#include "syss/console/console.h"
#include "syss/shar/arg.h"
#include "syss/shar/start.h"

namespace {

class PrintingSink : public BlockSink {
 public:
  MemoryBlockSink memory;
  void nc_record(std::string_view text) override {
    memory.nc_record(text);
    con::write_text("NC[" + std::string(text) + "]");
  }
  void listing_line(std::string_view text) override {
    memory.listing_line(text);
    con::write_text("LS[" + std::string(text) + "]");
  }
  void message(int32_t n, int32_t field) override {
    memory.message(n, field);
    // A FROM record gives no message, as the numbered messages have it.
    if (iclrdt.record_class == 5 && iclrdt.record[3] == 3) return;
    con::write_text("MSG " + std::to_string(n) + " " + std::to_string(field));
  }
  void date_time(std::span<char, 9> date, std::span<char, 8> time) override { memory.date_time(date, time); }
};

PrintingSink sink;
bool load_done = false;

bool parse_int(std::string_view s, int& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
bool parse_real(std::string_view s, double& out) {
  std::string v(s);
  char* end = nullptr;
  out = std::strtod(v.c_str(), &end);
  return !v.empty() && end != v.c_str() && *end == '\0' && std::isfinite(out);
}
bool parse_reals(std::string_view s, std::vector<double>& out) {
  out.clear();
  if (s.empty()) return true;
  for (;;) {
    const size_t comma = s.find(',');
    double v;
    if (!parse_real(s.substr(0, comma), v)) return false;
    out.push_back(v);
    if (comma == std::string_view::npos) return true;
    s.remove_prefix(comma + 1);
  }
}

void finish_load() {
  if (load_done) return;
  load_done = true;
  outrun.block_counter = I(135) - 1;
  int32_t used = 0;
  for (int k = 10; k >= 1; --k)
    if (L(386 + k)) used += I(590 + k) + I(641);
  I(8106) = used;
  I(8107) = std::max(1, I(589) - used - 1);
  if (R(1204) == 0.0) R(1204) = std::pow(10.0, I(184)) - 1.0;
  if (xcomon.cur(46) == 0.0) xcomon.cur(46) = xcomon.out(46) = R(1211) - R(1210);
}

bool set_item(char area, int a, int b, std::string_view value) {
  const int limit = area == 'I' ? kNumI : area == 'R' ? kNumR : area == 'M' ? kNumM : area == 'L' ? kNumL : kNumC;
  if (a < 1 || b > limit || a > b) return false;
  if (area == 'C') {
    if (a != b) return false;
    C_set(a, value);
    return true;
  }
  double x;
  if (area == 'L' && (value == "T" || value == "F")) x = value == "T" ? 1 : 0;
  else if (!parse_real(value, x)) return false;
  for (int n = a; n <= b; ++n) {
    switch (area) {
      case 'I': I(n) = static_cast<int32_t>(x); break;
      case 'L': L(n) = static_cast<int32_t>(x); break;
      case 'R': R(n) = x; break;
      case 'M': M(n) = x; break;
    }
  }
  return true;
}

// A motion record of the given subtype in the current CL record.
bool motion_record(int32_t subtype, const std::vector<double>& values) {
  if (values.size() > static_cast<size_t>(kClValues - 2)) return false;
  iclrdt.record_class = 5;
  iclrdt.record[2] = 5000;
  iclrdt.record[3] = subtype;
  iclrdt.item_count = static_cast<int32_t>(values.size()) + 2;
  rclrdt.values[0] = rclrdt.values[1] = 0.0;
  for (size_t j = 0; j < values.size(); ++j) rclrdt.values[2 + j] = values[j];
  pp_motion();
  ++iclrdt.record_number;
  return true;
}

std::string fixed(double v, int decimals) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  return std::string(buf, r.ptr);
}

void layout() {
  I(438 + 46) = 2;
  for (int n = 1; n <= 600; ++n)
    if (I(4673 + n) == 1) I(5948 + n) = 8;
  I(438 + 1) = 12;
  I(438 + 2) = 24;
  I(438 + 3) = 36;
  I(438 + 24) = 48;
}

bool run_request(const std::string& req) {
  std::vector<double> v;
  if (req.rfind("FROM/", 0) == 0 || req.rfind("GOTO/", 0) == 0) {
    finish_load();
    if (!parse_reals(std::string_view(req).substr(5), v)) return false;
    return motion_record(req[0] == 'F' ? 3 : 5, v);
  }
  const size_t open = req.find('(');
  const std::string name = req.substr(0, open);
  std::string args, value;
  bool has_value = false;
  if (open != std::string::npos) {
    const size_t eq = req.find(")=", open);
    const size_t close = eq != std::string::npos ? eq : req.size() - 1;
    if (req[close] != ')') return false;
    args = req.substr(open + 1, close - open - 1);
    has_value = eq != std::string::npos;
    if (has_value) value = req.substr(eq + 2);
  }
  if (name.size() == 1 && std::strchr("IRMLC", name[0]) != nullptr && has_value) {
    int a, b;
    const size_t dots = args.find("..");
    if (dots == std::string::npos) {
      if (!parse_int(args, a)) return false;
      b = a;
    } else if (!parse_int(std::string_view(args).substr(0, dots), a) ||
               !parse_int(std::string_view(args).substr(dots + 2), b)) {
      return false;
    }
    return set_item(name[0], a, b, value);
  }
  if (has_value) return false;
  finish_load();
  if (name == "layout" && open == std::string::npos) {
    layout();
  } else if (name == "multax" && (args == "0" || args == "1")) {
    const int on = args == "1";
    lmtdat.multi_axis = on;
    L(587) = on;
    imtdat.reals_per_point = on ? 6 : 3;
  } else if (name == "rapid" && open == std::string::npos) {
    lmtdat.rapid = 1;
  } else if (name == "toolchange" && open == std::string::npos) {
    lmtdat.full_position = 1;  // the first motion after LOAD restates the position
  } else if (name == "fedrat" && parse_reals(args, v) && v.size() == 1) {
    M(1) = v[0];
  } else if ((name == "trans" || name == "origin") && parse_reals(args, v) && v.size() == 3) {
    std::copy(v.begin(), v.end(), name == "trans" ? rmtdat.trans : rmtdat.origin);
  } else if (name == "incr" && open == std::string::npos) {
    lppmsc.at(runflag::kIncrementalPending) = 1;
  } else if (name == "absol" && open == std::string::npos) {
    lppmsc.at(runflag::kAbsolutePending) = 1;
  } else if (name == "record" && parse_reals(args, v) && v.size() == 1) {
    iclrdt.record_number = static_cast<int32_t>(v[0]);
  } else if (name == "time" && open == std::string::npos) {
    std::string t = "TIME ";
    con::write_text(t.append(fixed(rmtdat.machining_time, 6)));
  } else if (name == "travel" && open == std::string::npos) {
    std::string t = "TRAVEL";
    for (int k = 0; k < 3; ++k) {
      t.append(" ").append(fixed(rmtdat.min_travel[k], 4));
      t.append("..").append(fixed(rmtdat.max_travel[k], 4));
    }
    con::write_text(t);
  } else {
    return false;
  }
  return true;
}

}  // namespace

extern "C" int MAIN__() {
  int32_t status = sys_ftn_init_main();
  if (status < 0) {
    con::write_line("ERROR INITIALIZING FILE SYSTEM");
    return 0;
  }
  std::vector<std::string> requests;
  for (int32_t i = 1;; ++i) {
    const char* a = ARG_get_argument(i);
    if (a == nullptr) break;
    requests.emplace_back(a);
  }
  int rc = 0;
  if (requests.empty()) {
    con::write_line("usage: motiontool REQUEST...");
    rc = 2;
  }
  intchr();
  intdat(0);
  outrun_start(0);
  lclrdt.startup_pending = 0;
  iclrdt.record_number = 1;
  set_block_sink(&sink);
  for (const std::string& r : requests) {
    if (rc != 0) break;
    if (!run_request(r)) {
      con::write_line("motiontool: request not understood: " + r);
      rc = 2;
    }
  }
  set_block_sink(nullptr);
  fm1901();
  mdexit();
  con::flush();
  if (rc != 0) std::exit(rc);
  return 0;
}
