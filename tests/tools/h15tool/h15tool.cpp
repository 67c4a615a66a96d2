// Test driver of the tool-change, turret, spindle and machine-state post words: loads a
// machine data text (MDFA) as a run does, runs the record loop over a binary CL file and
// prints, after the loop, the state these words leave for the motions that follow.
//
//   h15tool MDFA CL-FILE [SETTING...]
// Settings (after the load): I(n)=v L(n)=v R(n)=v M(n)=v C(n)=text change an item;
// factor=F, inch=F, mm=F set the unit factors of the CL record; nc=FILE and listing=FILE
// write the NC output and the listing; step reads the records one by one (without the
// record loop's start and end) and prints the state after each post command; show=NAME
// prints only the state lines that start with NAME (tools, time, feed, thread, cycle,
// spindle, part, table, faces; repeatable). Numbered messages and stand-in calls also go to the
// console.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "include/cl_record.h"
#include "include/machine_data.h"
#include "include/motion_state.h"
#include "include/output_state.h"
#include "include/run_state.h"
#include "post/mdata/mdata.h"
#include "post/output/block_sink.h"
#include "post/output/nc_files.h"
#include "post/output/output.h"
#include "post/output/output_run.h"
#include "post/run/cl_channel.h"
#include "post/run/cl_input.h"
#include "post/run/dispatch.h"
#include "post/run/handlers_tools.h"
#include "post/run/main_loop.h"
#include "post/run/placeholder_log.h"
#include "syss/cfix/fm.h"
#include "syss/console/console.h"
#include "syss/shar/arg.h"
#include "syss/shar/cmsg.h"
#include "syss/shar/start.h"

namespace {

// Six significant digits: enough to check the hand-worked figures, free of binary noise.
std::string real_text(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}
bool parse_int(std::string_view s, int& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
bool parse_real(std::string_view s, double& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

std::string nc_name, listing_name;
bool step_mode = false;
std::vector<std::string> shown;  // the state lines to print (by first word); empty: all

void state_line(const std::string& line) {
  if (!shown.empty()) {
    const std::string first = line.substr(2, line.find(' ', 2) - 2);
    bool wanted = false;
    for (const std::string& w : shown) wanted = wanted || w == first;
    if (!wanted) return;
  }
  con::write_line(line);
}

bool apply_setting(std::string_view s) {
  if (s == "step") { step_mode = true; return true; }
  if (s.rfind("show=", 0) == 0) { shown.emplace_back(s.substr(5)); return true; }
  if (s.rfind("nc=", 0) == 0) { nc_name = s.substr(3); return !nc_name.empty(); }
  if (s.rfind("listing=", 0) == 0) { listing_name = s.substr(8); return !listing_name.empty(); }
  if (s.rfind("factor=", 0) == 0) return parse_real(s.substr(7), rclrdt.length_factor);
  if (s.rfind("inch=", 0) == 0) return parse_real(s.substr(5), rclrdt.inch_factor);
  if (s.rfind("mm=", 0) == 0) return parse_real(s.substr(3), rclrdt.mm_factor);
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

cmsg counted(std::string_view name) {
  cmsg c;
  cmsg_ftn_convert_char_to_cmsg(name, L_SPEC, c);
  return c;
}
std::string padded(std::string_view name) { return cmsg_to_padded(name, 132); }

bool load_mdfa(const std::string& name) {
  const char* dir = std::getenv("VNRX_TMP_DIR");
  const std::string binary = std::string(dir != nullptr && *dir != '\0' ? dir : ".") + "/h15tool.mdf";
  mdfa2b(padded(name), padded(binary));
  int32_t status = 0;
  ppinit(counted(binary), status);
  std::remove(binary.c_str());
  if (status != 0) con::write_line("h15tool: load status " + std::to_string(status));
  return status == 0;
}

void echo_call(const std::string& text) { con::write_line("   -> " + text); }

// The state left for the motions that follow.
void print_state() {
  con::write_line(" state:");
  const int32_t count = ippmsc.at(kIppmscToolCount);
  std::string tools = "  tools " + std::to_string(count) + ":";
  for (int32_t k = 1; k <= count && k <= kToolListSize; ++k) {
    if (k > 6 && k < count - 2) { if (k == 7) tools += " ..."; continue; }
    tools += " " + real_text(rppmsc.at(kRppmscToolNumbers + k - 1)) + "/" +
             real_text(rppmsc.at(kRppmscToolMinutes + k - 1));
  }
  state_line(tools);
  state_line("  time " + real_text(rmtdat.machining_time) + " selected R(855) " + real_text(R(855)) +
                  " offsets " + real_text(rmtdat.tool_offset[0]) + " " + real_text(rmtdat.tool_offset[1]) + " " +
                  real_text(rmtdat.tool_offset[2]));
  state_line("  feed M(1) " + real_text(M(1)) + " per rev " + std::to_string(lppmsc.at(kLppmscFeedPerRevolution)) +
                  " coolant " + std::to_string(toolrun.coolant_on) + " deferred " +
                  std::to_string(toolrun.coolant_deferred));
  state_line("  thread " + std::to_string(lmtdat.thread) + " lead " + real_text(toolrun.lead) + " defined " +
                  std::to_string(toolrun.lead_defined) + " variable " + std::to_string(toolrun.lead_variable) +
                  " R(85) " + real_text(R(85)) + " face " + std::to_string(toolrun.face_threading));
  state_line("  cycle " + std::to_string(lmtdat.cycle) + " type " + std::to_string(icycdt.cycle_type) +
                  " base " + std::to_string(icycdt.position_code) + " simulated " +
                  std::to_string(lcycdt.simulated) + " avoid " + std::to_string(lcycdt.avoid) + " step " +
                  real_text(rcycdt.step[0]) + " L(793) " + std::to_string(L(793)));
  state_line("  spindle on " + std::to_string(lspndt.on) + " css " + std::to_string(lspndt.css) + " range " +
                  std::to_string(ispndt.range) + " speed " + real_text(rspndt.word_value) + " S " +
                  real_text(rspndt.rpm) + " V " + real_text(rspndt.surface_speed) + " R(899) " + real_text(R(899)) +
                  " R(941) " + real_text(R(941)));
  state_line("  cl point " + real_text(rmtdat.cl_point[0]) + " " + real_text(rmtdat.cl_point[1]) + " reference " +
                  real_text(rmtdat.from_point[0]) + " " + real_text(rmtdat.from_point[1]) + " limits X " +
                  real_text(M(28)) + " " + real_text(M(29)) + " Y " + real_text(M(30)) + " " + real_text(M(31)));
  std::string table = "  table " + std::to_string(I(984)) + ":";
  for (int q = 1; q <= I(984) && q <= 36; ++q) table += " " + real_text(R(859 + q));
  state_line(table);
  state_line("  faces " + real_text(toolrun.current_face[0]) + " " + real_text(toolrun.current_face[1]) +
                  " head " + (toolrun.first_head ? "1" : "2") + " nose " + std::to_string(toolrun.nose_direction[0]) +
                  " " + std::to_string(toolrun.nose_direction[1]) + " r " + real_text(toolrun.nose_radius));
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
  int rc = 0;
  if (args.size() < 2) {
    con::write_line("usage: h15tool MDFA CL-FILE [SETTING...]");
    rc = 2;
  }
  intchr();
  intdat(0);
  mdata_output.addeob = addeob;
  mdata_output.absout = absout;
  mdata_output.incout = incout;
  mdata_output.sequence_block_counter = &outrun.block_counter;
  outrun_start(0);
  rclrdt.length_factor = rclrdt.inch_factor = 1.0;
  rclrdt.mm_factor = 1.0 / 25.4;
  rclrdt.surface_factor_1 = 1.0;
  rclrdt.surface_factor_2 = 1.0 / 0.3048;
  if (rc == 0 && !load_mdfa(args[0])) rc = 1;
  for (size_t i = 2; rc == 0 && i < args.size(); ++i) {
    if (!apply_setting(args[i])) {
      con::write_line("h15tool: setting not understood: " + args[i]);
      rc = 2;
    }
  }
  L(435) = 1;
  L(436) = listing_name.empty() ? 0 : 1;
  if (I(750) > 0 && nc_name.empty()) I(750) = 0;
  if (I(749) > 0 && listing_name.empty()) I(749) = 0;
  int32_t open_status = 0;
  if (rc == 0 && !nc_name.empty()) ppopen(1, nc_name, iclrdt.nc_channel, open_status, 0);
  if (rc == 0 && !listing_name.empty()) ppopen(1, listing_name, iclrdt.listing_channel, open_status, 0);
  set_block_sink(&file_block_sink());
  placeholder_echo(echo_call);
  int32_t channel = -1, status = 0;
  if (rc == 0) {
    clf_open(args[1].c_str(), channel, status);
    if (status < 0) {
      con::write_line("h15tool: cannot open " + args[1]);
      rc = 1;
    }
  }
  if (rc == 0) {
    iclrdt.cl_channel = channel;
    getpos(channel, iclrdt.cl_start_position);
    int32_t loop_status = 0;
    if (step_mode) {
      for (;;) {
        clread();
        if (iclrdt.record_class == kClassFini) break;
        if (iclrdt.record_class != kClassPost) continue;
        ppcom(loop_status);
        con::write_line(" after record " + std::to_string(iclrdt.record_number) + ":");
        print_state();
      }
    } else {
      contrl(loop_status);
    }
    placeholder_clear();
    print_state();
    clf_close(channel, status);
  }
  if (iclrdt.nc_channel >= 0) ppclos(iclrdt.nc_channel);
  if (iclrdt.listing_channel >= 0) ppclos(iclrdt.listing_channel);
  fm1901();
  mdexit();
  con::flush();
  if (rc != 0) std::exit(rc);
  return 0;
}
