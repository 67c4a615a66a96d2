// The state that the tool-change, turret, spindle and machine-state post words leave for the
// motions that follow, as the state sub-command prints it.
#include <cstdio>
#include <string>
#include <vector>

#include "include/cl_record.h"
#include "include/machine_data.h"
#include "include/motion_state.h"
#include "include/output_state.h"
#include "include/run_state.h"
#include "post/commands/handlers_tools.h"
#include "post/motion/run_flags.h"
#include "syss/console/console.h"
#include "tests/tools/cltool/cltool.h"

namespace {

// Six significant digits: enough to check the hand-worked figures, free of binary noise.
std::string real_text(double v) {
  // For example, 0.1 + 0.2 prints as 0.3, and 1234567 as 1.23457e+06.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}

std::vector<std::string> kept;  // the state lines to print (by first word); empty: all

// Prints the line if its first word was asked for, or if nothing was asked for.
void state_line(const std::string& line) {
  if (!kept.empty()) {
    // State lines begin with two spaces, so the first word starts at index 2 and runs to the next
    // space: "  cl point 0 0" gives "cl". A new line must keep this form, or the filter will not
    // find its word.
    const std::string first = line.substr(2, line.find(' ', 2) - 2);
    bool wanted = false;
    // The whole word must match: "spindle" selects a line, "spin" none.
    for (const std::string& w : kept) wanted = wanted || w == first;
    if (!wanted) return;
  }
  con::write_line(line);
}

}  // namespace

// Takes an argument of the form state=WORD and gives false for others. Repeated settings add up,
// so state=feed and state=cycle print both lines. An empty word matches no line, which leaves just
// the heading.
bool state_setting(std::string_view s) {
  if (s.rfind("state=", 0) != 0) return false;
  kept.emplace_back(s.substr(6));
  return true;
}

void print_state() {
  // Written directly and not through state_line(), so the heading appears whatever words were
  // chosen.
  con::write_line(" state:");
  const int32_t count = ippmsc.at(kIppmscToolCount);
  std::string tools = "  tools " + std::to_string(count) + ":";
  // The count comes from the machine state, so the loop is also held to the size of the list.
  for (int32_t k = 1; k <= count && k <= kToolListSize; ++k) {
    // A long list shows its first six and last three tools. With a count of 12, tools 1 to 6 are
    // printed, 7 to 9 are replaced by one "..." (added at k = 7), and 10 to 12 follow. Up to nine
    // tools nothing is left out.
    if (k > 6 && k < count - 2) { if (k == 7) tools += " ..."; continue; }
    // Tool k, counted from 1, lies at offset k - 1 in both lists; its number and minutes are
    // joined by a slash, as in 3/12.5.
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
                  real_text(rcycdt.nibble_step) + " L(793) " + std::to_string(L(793)));
  state_line("  spindle on " + std::to_string(lspndt.on) + " css " + std::to_string(lspndt.css) + " range " +
                  std::to_string(ispndt.range) + " speed " + real_text(rspndt.word_value) + " S " +
                  real_text(rspndt.rpm) + " V " + real_text(rspndt.surface_speed) + " R(899) " + real_text(R(899)) +
                  " R(941) " + real_text(R(941)));
  state_line("  cl point " + real_text(rmtdat.cl_point[0]) + " " + real_text(rmtdat.cl_point[1]) + " reference " +
                  real_text(rmtdat.from_point[0]) + " " + real_text(rmtdat.from_point[1]) + " limits X " +
                  real_text(M(28)) + " " + real_text(M(29)) + " Y " + real_text(M(30)) + " " + real_text(M(31)));
  // The heading shows I(984) as it stands, while the loop stops at 36 entries. Entry q is R(859 +
  // q), so the values come from R(860) to R(895) at most. A count of 0 or less prints no values.
  std::string table = "  table " + std::to_string(I(984)) + ":";
  for (int q = 1; q <= I(984) && q <= 36; ++q) table += " " + real_text(R(859 + q));
  state_line(table);
  // The head is printed as 1 or 2 from a flag, not as the flag's own value.
  state_line("  faces " + real_text(toolrun.current_face[0]) + " " + real_text(toolrun.current_face[1]) +
                  " head " + (toolrun.first_head ? "1" : "2") + " nose " + std::to_string(toolrun.nose_direction[0]) +
                  " " + std::to_string(toolrun.nose_direction[1]) + " r " + real_text(toolrun.nose_radius));
}
