// Test driver of the CL record input, the record loop, the post-command dispatcher and the
// post-command handlers.
//
//   cltool read FILE [SETTING...]      every record clread hands to the record loop, with the
//                                      state that the records in between set
//   cltool loop FILE [SETTING...]      the record loop (contrl) and what it asked of the
//                                      block output, the messages, the motion processor and
//                                      the handlers
//   cltool ahead FILE N [SETTING...]   N records read, then a look-ahead to FINI and back;
//                                      shows the current record is as it was and reading
//                                      goes on from there
//   cltool dispatch CODE... [SETTING...]  ppcom of a post command with each major-word code
//   cltool state MDFA FILE [SETTING...]  loads the machine data text MDFA as a run does, runs
//                                      the record loop and prints the state the tool-change,
//                                      turret, spindle and machine-state words leave for the
//                                      motions that follow
// The machine data is the defaults with the steps a load makes after its records (column
// layout, run-time tables), or for state the file MDFA. Settings, in order: I(n)=v L(n)=v
// R(n)=v M(n)=v C(n)=text change an item; load makes the load's steps at this point, so that
// the item settings before it act as the items of a machine data file (without it they are
// made before the first setting; not for state); factor=F, inch=F, mm=F set the unit factors
// of the CL record; unattended sets L(694); nc=FILE and listing=FILE write the NC output and
// the listing (without them there is none); show=NAME prints a value after the loop (X(n) for
// an item, origin, trans, clearance, loop, time, linearisation, units). For state: step
// reads the records one by one (without the record loop's start and end) and prints the state
// after each post command; state=NAME prints only the state lines that start with NAME
// (tools, time, feed, thread, cycle, spindle, cl, table, faces; repeatable). Numbered messages
// also go to the console, as they happen.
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
#include "post/run/main_loop.h"
#include "post/output/block_sink.h"
#include "post/output/output_run.h"
#include "syss/console/console.h"
#include "tests/tools/cltool/cltool.h"
#include "tests/tools/kit/driver_kit.h"

namespace {

using kit::parse_int;
using kit::parse_real;
using kit::real_text;

bool step_mode = false;     // state: post commands one by one

// What a machine-data load does after its records (column layout, run-time tables), as for a
// machine data file that holds the item settings made so far.
void load_steps() { mdf_after_load(); }

bool apply_setting(std::string_view s, bool state) {
  if (s == "unattended") { L(694) = 1; return true; }
  if (s == "load" && !state) { load_steps(); return true; }
  if (s == "step" && state) { step_mode = true; return true; }
  if (state && state_setting(s)) return true;
  if (show_setting(s)) return true;
  if (bool ok = false; kit::output_file_setting(s, ok)) return ok;
  if (s.rfind("factor=", 0) == 0) return parse_real(s.substr(7), rclrdt.length_factor);
  if (s.rfind("inch=", 0) == 0) return parse_real(s.substr(5), rclrdt.inch_factor);
  if (s.rfind("mm=", 0) == 0) return parse_real(s.substr(3), rclrdt.mm_factor);
  return kit::apply_item_setting(s, kit::kExactItems);
}

bool is_text_command(int32_t code) {
  return code == 1044 || code == 1045 || code == 1046 || code == 1015;
}

// The record that clread handed on, as the record loop sees it.
void print_current() {
  std::string head;
  switch (iclrdt.record_class) {
    case kClassPost: head = "post major " + std::to_string(iclrdt.major_word); break;
    case kClassMotion:
      head = "motion subtype " + std::to_string(iclrdt.record[3]) + " per point " +
             std::to_string(imtdat.reals_per_point);
      break;
    case kClassFini: head = "fini"; break;
    default: head = "class " + std::to_string(iclrdt.record_class); break;
  }
  con::write_line(head + " items " + std::to_string(iclrdt.item_count) + " minors " +
                  std::to_string(iclrdt.minor_word_count) + " record number " + std::to_string(iclrdt.record_number) +
                  " at " + std::to_string(iclrdt.record_position));
  if (iclrdt.record_class == kClassFini) return;
  if (iclrdt.record_class == kClassPost && is_text_command(iclrdt.major_word)) {
    // The 66 characters of a text command: the first 6 bytes of each of its 11 items.
    std::string text;
    for (int k = 0; k < 11 && k < iclrdt.item_count; ++k)
      text.append(reinterpret_cast<const char*>(iclrdt.record + 4 + 2 * k), 6);
    con::write_line("   text \"" + text.substr(0, text.find_last_not_of(' ') + 1) + "\"");
    return;
  }
  // Word positions: 1 the values after the major word, k >= 2 minor word k - 1.
  int value = 1;
  const int last = iclrdt.minor_word_count + 1;
  for (int k = 1; k <= last && k <= kClSlots; ++k) {
    std::string line = "   [" + std::to_string(k) + "] " + std::to_string(word_at(k)) + " (" +
                       std::to_string(value_count_at(k)) + "):";
    for (int v = 0; v < value_count_at(k) && value <= kClValues; ++v, ++value)
      line += " " + real_text(rclrdt.values[value - 1]);
    con::write_line(line);
  }
}

// State that the records skipped by clread set, shown when it changes.
struct SeenState {
  int32_t reals_per_point = 3, multi_axis = 0, l587 = 0;
  double tool_shape[7] = {}, a[4] = {}, b[4] = {};
};
SeenState seen;

void print_state_changes() {
  if (lmtdat.circle != 0) {
    std::string line = "   circle centre";
    for (double v : rcircl.centre) line += " " + real_text(v);
    line += " axis";
    for (double v : rcircl.axis) line += " " + real_text(v);
    con::write_line(line + " radius " + real_text(rcircl.radius));
    lmtdat.circle = 0;  // taken, as the motion processor would
  }
  if (imtdat.reals_per_point != seen.reals_per_point || lmtdat.multi_axis != seen.multi_axis || L(587) != seen.l587) {
    con::write_line("   multi-axis " + std::to_string(lmtdat.multi_axis) + " per point " +
                    std::to_string(imtdat.reals_per_point) + " L(587) " + std::to_string(L(587)));
    seen.reals_per_point = imtdat.reals_per_point;
    seen.multi_axis = lmtdat.multi_axis;
    seen.l587 = L(587);
  }
  auto shape = [](const char* name, double* now, double* was, int n) {
    if (std::memcmp(now, was, sizeof(double) * n) == 0) return;
    std::string line = std::string("   tool shape ") + name;
    for (int i = 0; i < n; ++i) line += " " + real_text(now[i]);
    con::write_line(line);
    std::memcpy(was, now, sizeof(double) * n);
  };
  shape("4", rcircl.tool_shape_a, seen.a, 4);
  shape("5", rcircl.tool_shape_b, seen.b, 4);
  shape("6", rcircl.tool_shape, seen.tool_shape, 7);
}

void read_one() {
  clread();
  print_state_changes();
  print_current();
}

bool open_cl(const char* name) {
  int32_t status = 0;
  if (kit::open_cl(name, status)) return true;
  con::write_line(std::string("cltool: cannot open ") + name + " status " + std::to_string(status));
  return false;
}

void mode_read() {
  do read_one(); while (iclrdt.record_class != kClassFini);
}

void mode_ahead(int n) {
  for (int i = 0; i < n; ++i) read_one();
  const iclrdt_area icopy = iclrdt;
  const rclrdt_area rcopy = rclrdt;
  int32_t position = 0;
  getpos(iclrdt.cl_channel, position);
  con::write_line("look-ahead from " + std::to_string(position));
  ClAheadRecord a;
  do {
    rdahed(a);
    std::string line = "   ahead class " + std::to_string(a.record[2]) + " subtype " + std::to_string(a.record[3]) +
                       " items " + std::to_string(a.item_count) + " minors " + std::to_string(a.minor_word_count) +
                       " words";
    for (int k = 2; k <= a.minor_word_count + 1 && k <= kClSlots; ++k) line += " " + std::to_string(a.words[k - 1]);
    int nvalues = 0;
    for (int k = 0; k < kClSlots; ++k) nvalues += a.counts[k];
    line += " values";
    for (int v = 0; v < nvalues && v < kClValues; ++v) line += " " + real_text(a.values[v]);
    con::write_line(line);
  } while (a.record[2] != kClassFini * 1000);
  setpos(iclrdt.cl_channel, position);
  const bool same = std::memcmp(&icopy, &iclrdt, sizeof icopy) == 0 && std::memcmp(&rcopy, &rclrdt, sizeof rcopy) == 0;
  con::write_line(std::string("back at ") + std::to_string(position) + ", current record " +
                  (same ? "unchanged" : "CHANGED"));
  mode_read();
}

void mode_dispatch(const std::vector<int>& codes) {
  for (int code : codes) {
    std::memset(iclrdt.words, 0, sizeof iclrdt.words);
    std::memset(iclrdt.value_counts, 0, sizeof iclrdt.value_counts);
    iclrdt.record_class = kClassPost;
    iclrdt.record[2] = 2000;
    iclrdt.record[3] = code;
    iclrdt.major_word = code;
    iclrdt.minor_word_count = 0;
    iclrdt.item_count = 0;
    const int r = command_number(code);
    std::string item = r >= 1 && r <= kMaxCommandNumber ? std::to_string(I(751 + r)) : "-";
    con::write_line("code " + std::to_string(code) + " -> " + std::to_string(r) + " item " + item);
    int32_t status = 0;
    ppcom(status);
    con::write_line("   major word " + std::to_string(iclrdt.major_word));
  }
}

// The record loop over the open CL file, or with step the post commands one by one, and the
// state after it.
void mode_state() {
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
}

// The start of the state sub-command: the block output connected to the machine data, the
// unit factors of a run in inches, and the machine data file loaded.
bool start_state(const std::string& mdfa) {
  rclrdt.length_factor = rclrdt.inch_factor = 1.0;
  rclrdt.mm_factor = 1.0 / 25.4;
  rclrdt.surface_factor_1 = 1.0;
  rclrdt.surface_factor_2 = 1.0 / 0.3048;
  const int32_t status = kit::load_mdfa(mdfa, "cltool_scratch.mdf");
  if (status != 0) con::write_line("cltool: load status " + std::to_string(status));
  return status == 0;
}

}  // namespace

extern "C" int MAIN__() {
  std::vector<std::string> args;
  if (!kit::start(args)) return 0;
  kit::install_output_routines();
  intchr();
  intdat(0);
  int rc = 0;
  const std::string mode = args.empty() ? "" : args[0];
  const bool state = mode == "state";
  size_t first_setting = 2;
  std::vector<int> codes;
  int count = 0;
  if (state) {
    first_setting = 3;
    if (args.size() < 3) rc = 2;
    else if (!start_state(args[1])) rc = 1;
  } else {
    rclrdt.length_factor = 1.0;
    if (mode == "ahead") {
      first_setting = 3;
      if (args.size() < 3 || !parse_int(args[2], count) || count < 0) rc = 2;
    } else if (mode == "dispatch") {
      first_setting = 1;
      int code = 0;
      while (first_setting < args.size() && parse_int(args[first_setting], code)) {
        codes.push_back(code);
        ++first_setting;
      }
    } else if (mode != "read" && mode != "loop") {
      rc = 2;
    }
    if (mode != "dispatch" && args.size() < 2) rc = 2;
    bool load_given = false;
    for (size_t i = first_setting; i < args.size(); ++i) load_given = load_given || args[i] == "load";
    if (!load_given) load_steps();
  }
  for (size_t i = first_setting; rc == 0 && i < args.size(); ++i) {
    if (!apply_setting(args[i], state)) {
      con::write_line("cltool: setting not understood: " + args[i]);
      rc = 2;
    }
  }
  // The NC output and the listing only when named; messages also go to the console.
  kit::start_output_files(rc == 0);
  if (rc == 2) {
    con::write_line("usage: cltool read|loop FILE | ahead FILE N | dispatch CODE... | state MDFA FILE [SETTING...]");
  } else if (rc == 0 && mode == "dispatch") {
    mode_dispatch(codes);
  } else if (rc == 0 && !open_cl(args[state ? 2 : 1].c_str())) {
    rc = 1;
  } else if (rc == 0) {
    if (mode == "read") mode_read();
    if (mode == "loop") kit::record_loop();
    if (mode == "ahead") mode_ahead(count);
    if (state) mode_state();
    print_shown_values();
    kit::close_cl();
  }
  kit::close_output_files();
  return kit::finish(rc);
}
