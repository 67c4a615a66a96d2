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
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "include/cl_record.h"
#include "include/machine_data.h"
#include "include/motion_state.h"
#include "include/run_state.h"
#include "post/mdata/mdata.h"
#include "post/run/cl_channel.h"
#include "post/run/cl_input.h"
#include "post/run/dispatch.h"
#include "post/run/handlers_words.h"
#include "post/run/main_loop.h"
#include "post/run/placeholder_log.h"
#include "post/output/block_sink.h"
#include "post/output/nc_files.h"
#include "syss/cfix/fm.h"
#include "syss/console/console.h"
#include "syss/shar/arg.h"
#include "syss/shar/start.h"

namespace {

std::string real_text(double v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

bool parse_int(std::string_view s, int& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
bool parse_real(std::string_view s, double& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

std::vector<std::string> shown;
std::string nc_name, listing_name;

bool apply_setting(std::string_view s) {
  if (s == "unattended") { L(694) = 1; return true; }
  if (s.rfind("nc=", 0) == 0) { nc_name = s.substr(3); return !nc_name.empty(); }
  if (s.rfind("listing=", 0) == 0) { listing_name = s.substr(8); return !listing_name.empty(); }
  if (s.rfind("show=", 0) == 0) { shown.emplace_back(s.substr(5)); return true; }
  if (s.rfind("factor=", 0) == 0) return parse_real(s.substr(7), rclrdt.length_factor);
  const size_t open = s.find('('), close = s.find(")=");
  if (s.size() < 5 || open != 1 || close == std::string_view::npos) return false;
  int n = 0;
  if (!parse_int(s.substr(2, close - 2), n) || n < 1) return false;
  const std::string_view value = s.substr(close + 2);
  int iv = 0;
  double rv = 0.0;
  switch (s[0]) {
    case 'I': if (n > kNumI || !parse_int(value, iv)) return false; I(n) = iv; return true;
    case 'L': if (n > kNumL || !parse_int(value, iv)) return false; L(n) = iv; return true;
    case 'R': if (n > kNumR || !parse_real(value, rv)) return false; R(n) = rv; return true;
    case 'M': if (n > kNumM || !parse_real(value, rv)) return false; M(n) = rv; return true;
    case 'C': if (n > kNumC) return false; C_set(n, value); return true;
  }
  return false;
}

void echo_call(const std::string& text) { con::write_line("   -> " + text); }
void print_calls() { placeholder_clear(); }

bool open_cl(const char* name) {
  int32_t channel = -1, status = 0;
  clf_open(name, channel, status);
  if (status < 0) {
    con::write_line(std::string("h16tool: cannot open ") + name + " status " + std::to_string(status));
    return false;
  }
  iclrdt.cl_channel = channel;
  getpos(channel, iclrdt.cl_start_position);
  return true;
}

void close_cl() {
  int32_t status = 0;
  if (iclrdt.cl_channel >= 0) clf_close(iclrdt.cl_channel, status);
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
  int32_t status = 0;
  contrl(status);
  print_calls();
  con::write_line("contrl status " + std::to_string(status) + " major word " + std::to_string(iclrdt.major_word));
  for (const std::string& w : shown) show(w);
}

}  // namespace

extern "C" int MAIN__() {
  if (sys_ftn_init_main() < 0) {
    con::write_line("ERROR INITIALIZING FILE SYSTEM");
    return 0;
  }
  std::vector<std::string> args;
  for (int32_t i = 1;; ++i) {
    const char* a = ARG_get_argument(i);
    if (a == nullptr) break;
    args.emplace_back(a);
  }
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
  L(435) = 1;
  L(436) = listing_name.empty() ? 0 : 1;
  if (I(750) > 0 && nc_name.empty()) I(750) = 0;
  if (I(749) > 0 && listing_name.empty()) I(749) = 0;
  int32_t open_status = 0;
  if (rc == 0 && !nc_name.empty()) ppopen(1, nc_name, iclrdt.nc_channel, open_status, 0);
  if (rc == 0 && !listing_name.empty()) ppopen(1, listing_name, iclrdt.listing_channel, open_status, 0);
  set_block_sink(&file_block_sink());
  placeholder_echo(echo_call);
  if (rc != 0) {
    con::write_line("usage: h16tool loop FILE [SETTING...]");
  } else if (!open_cl(args[1].c_str())) {
    rc = 1;
  } else {
    mode_loop();
    close_cl();
  }
  if (iclrdt.nc_channel >= 0) ppclos(iclrdt.nc_channel);
  if (iclrdt.listing_channel >= 0) ppclos(iclrdt.listing_channel);
  fm1901();
  mdexit();
  con::flush();
  if (rc != 0) std::exit(rc);
  return 0;
}
