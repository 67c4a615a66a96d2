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
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "include/cl_record.h"
#include "include/machine_data.h"
#include "include/motion_state.h"
#include "include/output_state.h"
#include "include/run_state.h"
#include "post/motion/run_flags.h"
#include "post/mdata/mdata.h"
#include "post/output/block_sink.h"
#include "post/output/output.h"
#include "post/output/output_run.h"
#include "post/run/cl_input.h"
#include "post/commands/words.h"
#include "post/run/dispatch.h"
#include "post/commands/handlers_tools.h"
#include "post/run/main_loop.h"
#include "syss/console/console.h"
#include "tests/tools/kit/driver_kit.h"

namespace {

// Six significant digits: enough to check the hand-worked figures, free of binary noise.
std::string real_text(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}

using kit::parse_real;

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
  if (bool ok = false; kit::output_file_setting(s, ok)) return ok;
  if (s.rfind("factor=", 0) == 0) return parse_real(s.substr(7), rclrdt.length_factor);
  if (s.rfind("inch=", 0) == 0) return parse_real(s.substr(5), rclrdt.inch_factor);
  if (s.rfind("mm=", 0) == 0) return parse_real(s.substr(3), rclrdt.mm_factor);
  return kit::apply_item_setting(s, kit::kExactItems);
}

bool load_mdfa(const std::string& name) {
  const int32_t status = kit::load_mdfa(name, "h15tool.mdf");
  if (status != 0) con::write_line("h15tool: load status " + std::to_string(status));
  return status == 0;
}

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
  state_line("  feed M(1) " + real_text(M(1)) + " per rev " + std::to_string(lppmsc.at(runflag::kFeedPerRevolution)) +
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
  std::vector<std::string> args;
  if (!kit::start(args)) return 0;
  int rc = 0;
  if (args.size() < 2) {
    con::write_line("usage: h15tool MDFA CL-FILE [SETTING...]");
    rc = 2;
  }
  intchr();
  intdat(0);
  kit::install_output_routines();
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
  kit::start_output_files(rc == 0);
  int32_t status = 0;
  if (rc == 0 && !kit::open_cl(args[1].c_str(), status)) {
    con::write_line("h15tool: cannot open " + args[1]);
    rc = 1;
  }
  if (rc == 0) {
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
    print_state();
    kit::close_cl();
  }
  kit::close_output_files();
  return kit::finish(rc);
}
