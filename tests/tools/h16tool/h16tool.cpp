// Test driver of the machine-state, text, macro and positioning words: the record loop
// over a CL file, with what it asked of the NC output, the listing, the messages and the
// stand-ins.
//
//   h16tool loop FILE [SETTING...]
// Settings (after the defaults): I(n)=v L(n)=v R(n)=v M(n)=v C(n)=text change an item;
// factor=F sets the length factor; unattended sets L(694); nc=FILE and listing=FILE write
// the NC output and the listing (without them there is none). Numbered messages go to the
// console, the calls of the stand-ins too, as they happen.
// show=X(n) (also show=origin, trans, clearance, loop, time, units) prints a value after
// the loop.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "include/cl_record.h"
#include "include/machine_data.h"
#include "include/motion_state.h"
#include "include/run_state.h"
#include "post/mdata/mdata.h"
#include "post/run/cl_input.h"
#include "post/commands/words.h"
#include "post/run/dispatch.h"
#include "post/commands/handlers_words.h"
#include "post/run/main_loop.h"
#include "post/output/block_sink.h"
#include "syss/console/console.h"
#include "tests/tools/kit/driver_kit.h"

namespace {

using kit::parse_int;
using kit::parse_real;
using kit::real_text;

std::vector<std::string> shown;

bool apply_setting(std::string_view s) {
  if (s == "unattended") { L(694) = 1; return true; }
  if (bool ok = false; kit::output_file_setting(s, ok)) return ok;
  if (s.rfind("show=", 0) == 0) { shown.emplace_back(s.substr(5)); return true; }
  if (s.rfind("factor=", 0) == 0) return parse_real(s.substr(7), rclrdt.length_factor);
  return kit::apply_item_setting(s, kit::kExactItems);
}

bool open_cl(const char* name) {
  int32_t status = 0;
  if (kit::open_cl(name, status)) return true;
  con::write_line(std::string("h16tool: cannot open ") + name + " status " + std::to_string(status));
  return false;
}

std::string list_text(const double* v, int n) {
  std::string t;
  for (int i = 0; i < n; ++i) t += " " + real_text(v[i]);
  return t;
}

void show(const std::string& what) {
  std::string line = "   " + what + " =";
  int n = 0;
  if (what == "origin") line += list_text(rmtdat.origin, 3);
  else if (what == "trans") line += list_text(rmtdat.trans, 3);
  else if (what == "clearance") line += " kind " + std::to_string(imtdat.clearance_kind) + list_text(rmtdat.clearance, 5);
  else if (what == "loop") line += " " + std::to_string(hwords.loop_level);
  else if (what == "time") line += " " + real_text(rmtdat.machining_time);
  else if (what == "linearisation") line += " " + std::to_string(lmtdat.linearisation);
  else if (what == "units") line += " L(415) " + std::to_string(L(415));
  else if (what.size() > 3 && what[1] == '(' && parse_int(std::string_view(what).substr(2, what.size() - 3), n) && n >= 1) {
    switch (what[0]) {
      case 'I': if (n <= kNumI) line += " " + std::to_string(I(n)); break;
      case 'L': if (n <= kNumL) line += " " + std::to_string(L(n)); break;
      case 'R': if (n <= kNumR) line += " " + real_text(R(n)); break;
      case 'M': if (n <= kNumM) line += " " + real_text(M(n)); break;
      default: break;
    }
  }
  con::write_line(line);
}

void mode_loop() {
  kit::record_loop();
  for (const std::string& w : shown) show(w);
}

}  // namespace

extern "C" int MAIN__() {
  std::vector<std::string> args;
  if (!kit::start(args)) return 0;
  intchr();
  intdat(0);
  rclrdt.length_factor = 1.0;
  int rc = 0;
  const std::string mode = args.empty() ? "" : args[0];
  if (mode != "loop" || args.size() < 2) rc = 2;
  for (size_t i = 2; rc == 0 && i < args.size(); ++i) {
    if (!apply_setting(args[i])) {
      con::write_line("h16tool: setting not understood: " + args[i]);
      rc = 2;
    }
  }
  // What a machine-data load does after its records (column layout, run-time tables): the
  // settings act as the items of a machine data file.
  if (rc == 0) mdf_after_load();
  kit::start_output_files(rc == 0);
  if (rc != 0) {
    con::write_line("usage: h16tool loop FILE [SETTING...]");
  } else if (!open_cl(args[1].c_str())) {
    rc = 1;
  } else {
    mode_loop();
    kit::close_cl();
  }
  kit::close_output_files();
  return kit::finish(rc);
}
