// STAND-INS for the motion-processor services that the tool-change, spindle and
// machine-state post words call and that the motion processor does not define yet. Each is
// weak, so the motion processor's own routine takes its place when it is linked. The
// services with a plain result (odeven, dwlset) do their work; the others
// note the call (placeholder_log.h) and leave the state alone.
#include <string>

#include "include/cl_record.h"
#include "include/machine_data.h"
#include "include/motion_state.h"
#include "include/output_state.h"
#include "include/run_state.h"
#include "post/output/output.h"
#include "post/run/dispatch.h"
#include "post/run/handlers_tools.h"
#include "post/run/motion_iface.h"
#include "post/run/placeholder_log.h"

#define STANDIN __attribute__((weak))

namespace {
std::string num(double v) {
  std::string s = std::to_string(v);
  while (s.size() > 1 && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}
}  // namespace

STANDIN void dwlset(double seconds) {
  if (I(3885) == 1) flgset(412, 0);
  else if (I(3886) == 1) flgset(413, 0);
  xcomon.cur(30) = seconds;
  placeholder_note("dwlset(" + num(seconds) + ")");
}



STANDIN void odeven(double& speed, int32_t rule) {
  if (speed > 32766.0) speed = 32767.0;
  const int64_t whole = static_cast<int64_t>(speed);
  const bool even = whole % 2 == 0;
  if ((rule == 1 && even) || (rule == 2 && !even)) speed = static_cast<double>(whole + 1);
}

STANDIN void adjcd(int32_t& position, int32_t& value_pointer, int32_t& result) {
  // ADJUST with one value: the adjust register number; the words after it are its own.
  result = 0;
  if (word_at(position + 1) == 72) { toolrun.adjust_off = 1; result = 1; }
  if (word_at(position + 1) == 71) { toolrun.adjust_off = 0; result = 1; }
  if (value_count_at(position) >= 1 && value_pointer >= 1 && value_pointer <= 64) {
    R(49) = rclrdt.values[value_pointer - 1];
    toolrun.adjust_off = 0;
    result = 1;
  }
  placeholder_note("adjcd");
}
STANDIN void cyparm() { placeholder_note("cyparm"); }
STANDIN void cdrill() { placeholder_note("cdrill"); }
STANDIN void cybore() { placeholder_note("cybore"); }
STANDIN void cyctap() { placeholder_note("cyctap"); }
STANDIN void punset(int32_t mode) { placeholder_note("punset(" + std::to_string(mode) + ")"); }
STANDIN void ranges(int32_t given, int32_t write, int32_t&) {
  placeholder_note("ranges(" + std::to_string(given) + "," + std::to_string(write) + ")");
}
STANDIN void spnsyn(int32_t&) { placeholder_note("spnsyn"); }
STANDIN void sprang(int32_t reg, double value) {
  placeholder_note("sprang(" + std::to_string(reg) + "," + num(value) + ")");
}
STANDIN void spahed(double&, int32_t& result) {
  result = 1;
  placeholder_note("spahed");
}
STANDIN void rpmtbl(double programmed, double& speed) {
  speed = programmed;
  placeholder_note("rpmtbl");
}
STANDIN void stmill(int32_t&) { placeholder_note("stmill"); }
STANDIN void stturn(int32_t&) { placeholder_note("stturn"); }
