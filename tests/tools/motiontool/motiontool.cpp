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
//   tooltimes              print the machining minutes of each tool with time
//   tool(n)                the tool in use and its T word (LOAD: the T word goes with motion)
//   adjust(n)              an adjust register pending for the next motion, as LOAD/ADJUST leaves it
//   fpr(0|1)               the programmed feed is per revolution
//   feedmode(m)            the run's feed output mode (SET/MODE): 0 as programmed, 1..3
//   spindle(rpm)           the spindle on at rpm
//   sfm(v)                 the spindle on at constant surface speed v
//   spindleoff             the spindle off (speed 0)
//   coolant                the coolant on
//   dwell(t)               a DELAY of t seconds: the dwell word in a block of its own
//   range(r[,force])       range r and its code block
//   rpmtbl(s)              look s up in the speed table: RPM speed CODE code
//   odeven(x,rule)         the odd/even rule: ODEVEN x
//   sprang(n,x)            the range x into the leading digits of address n: REG value
//   travel                 print the travel minimum and maximum of X, Y, Z
// Before the first request that is not an item setting, the steps of a machine-data load
// that the block builder relies on are done.
// Output lines: NC[record], LS[listing line], MSG n field, TIME t, TRAVEL ...
#include <algorithm>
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
#include "syss/console/console.h"
#include "tests/tools/kit/driver_kit.h"

namespace {

// Prints what the block output produces, and keeps it; the date and time are the fixed ones
// of the memory sink.
class PrintingSink : public kit::PrintingSink {
 public:
  MemoryBlockSink memory;
  void nc_record(std::string_view text) override {
    memory.nc_record(text);
    kit::PrintingSink::nc_record(text);
  }
  void listing_line(std::string_view text) override {
    memory.listing_line(text);
    kit::PrintingSink::listing_line(text);
  }
  void message(int32_t n, int32_t field) override {
    memory.message(n, field);
    // A FROM record gives no message, as the numbered messages have it.
    if (iclrdt.record_class == 5 && iclrdt.record[3] == 3) return;
    kit::PrintingSink::message(n, field);
  }
  void date_time(std::span<char, 9> date, std::span<char, 8> time) override { memory.date_time(date, time); }
};

PrintingSink sink;
bool load_done = false;

// The comma-separated reals of a text; an empty text has none.
bool parse_reals(std::string_view s, std::vector<double>& out) {
  out.clear();
  return s.empty() || kit::parse_list(s, out, kit::parse_c_real);
}

void finish_load() {
  if (load_done) return;
  load_done = true;
  kit::block_builder_load_steps();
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

using kit::fixed;

bool run_request(const std::string& req) {
  std::vector<double> v;
  if (req.rfind("FROM/", 0) == 0 || req.rfind("GOTO/", 0) == 0) {
    finish_load();
    if (!parse_reals(std::string_view(req).substr(5), v)) return false;
    return motion_record(req[0] == 'F' ? 3 : 5, v);
  }
  if (kit::is_item_setting(req, kit::kScriptItems)) return kit::apply_item_setting(req, kit::kScriptItems);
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
  if (has_value) return false;
  finish_load();
  if (name == "layout" && open == std::string::npos) {
    kit::column_layout();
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
  } else if (name == "tooltimes" && open == std::string::npos) {
    for (int n = 1; n <= kToolListSize; ++n) {
      const double t = rppmsc.at(runflag::kToolTimes + n - 1);
      if (t != 0.0) con::write_text("TOOL " + std::to_string(n) + " " + fixed(t, 6));
    }
  } else if (name == "tool" && parse_reals(args, v) && v.size() == 1) {
    ippmsc.at(runflag::kToolNumber) = static_cast<int32_t>(v[0]);
    R(1215) = xcomon.cur(26) = v[0];
    L(797) = 1;
    lmtdat.full_position = 1;
  } else if (name == "adjust" && parse_reals(args, v) && v.size() == 1) {
    R(49) = v[0];
    L(447) = L(813) = 1;
  } else if (name == "fpr" && (args == "0" || args == "1")) {
    lppmsc.at(runflag::kFeedPerRevolution) = args == "1";
  } else if (name == "feedmode" && parse_reals(args, v) && v.size() == 1) {
    ippmsc.at(runflag::kFeedOutputMode) = static_cast<int32_t>(v[0]);
  } else if (name == "spindle" && parse_reals(args, v) && v.size() == 1) {
    lspndt.on = 1;
    lspndt.css = 0;
    rspndt.rpm = rspndt.word_value = spindle_speed() = v[0];
  } else if (name == "sfm" && parse_reals(args, v) && v.size() == 1) {
    lspndt.on = lspndt.css = 1;
    rspndt.surface_speed = rspndt.word_value = v[0];
  } else if (name == "spindleoff" && open == std::string::npos) {
    lspndt.on = 0;
    spindle_speed() = 0.0;
  } else if (name == "coolant" && open == std::string::npos) {
    lppmsc.at(runflag::kCoolantOn) = 1;
  } else if (name == "dwell" && parse_reals(args, v) && v.size() == 1) {
    double t = v[0];
    dwlset(t);
    setup(30, 30, 1);
  } else if (name == "range" && parse_reals(args, v) && (v.size() == 1 || v.size() == 2)) {
    ispndt.range = static_cast<int32_t>(v[0]);
    int32_t force = v.size() == 2 ? static_cast<int32_t>(v[1]) : 0, write = 1, counter = 1;
    ranges(force, write, counter);
  } else if (name == "rpmtbl" && parse_reals(args, v) && v.size() == 1) {
    double s = v[0], code = 0.0;
    rpmtbl(s, code);
    con::write_text("RPM " + fixed(rspndt.rpm, 4) + " CODE " + fixed(code, 4) + " SPEED " + fixed(s, 4));
  } else if (name == "odeven" && parse_reals(args, v) && v.size() == 2) {
    double x = v[0];
    odeven(x, static_cast<int32_t>(v[1]));
    con::write_text("ODEVEN " + fixed(x, 4));
  } else if (name == "sprang" && parse_reals(args, v) && v.size() == 2) {
    double x = v[1];
    const int n = static_cast<int>(v[0]);
    if (n < 1 || n > kNumRegisters) return false;
    sprang(n, x);
    con::write_text("REG " + fixed(xcomon.cur(n), 4));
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
  std::vector<std::string> requests;
  if (!kit::start(requests)) return 0;
  int rc = kit::usage_if_none(requests, {"usage: motiontool REQUEST..."});
  kit::install_output_routines();
  intchr();
  intdat(0);
  lclrdt.startup_pending = 0;
  iclrdt.record_number = 1;
  set_block_sink(&sink);
  if (rc == 0) rc = kit::run_requests(requests, run_request, "motiontool: request not understood: ");
  set_block_sink(nullptr);
  return kit::finish(rc);
}
