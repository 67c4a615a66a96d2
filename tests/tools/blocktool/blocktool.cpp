// Test driver of the NC block builder: sets the machine-data defaults, takes item
// settings and a script of register settings, codes, events, text blocks and look-ahead
// records, and prints every NC record, listing line and numbered message produced.
//
//   blocktool REQUEST...
// Requests, done in order:
//   mdfa=NAME             load a machine data text over the defaults, as vpo loads it
//   I(n)=v R(n)=v M(n)=v L(n)=v C(n)=text   change an item (I(a..b)=v fills a range)
//   reg(r)=v last(r)=v    current or last-output value of register r
//   mark(r)               register r is due (its output flag)
//   code(n) code(n,1)     switch function code n on (with force)
//   setup(a,b,f)          mark registers a..b; f = 1 writes the block
//   event(NAME) event0(k) the event name of the coming block (given, or chosen by kind k)
//   text(TEXT)            a text block
//   udt(e,w)              the user texts of event e with timing w
//   leader(x) rwstop(f) initsb absout(f) incout(f)
//   seq(on|off|auto|force|tc)  sequence-number modes and one-shot flags
//   seqno(v)              an explicit number for the next block
//   partno(TEXT)          the part name of the listing header
//   pprint(TEXT) load(n) turret(n)  records of the CL file read ahead (in this order)
//   current_load(n)       the current CL record is LOAD/TOOL,n
//   record(n) time(t)     the CL record number; the machining time total in minutes
//   skip(0|1) turret2(0|1)  the block-delete flag; the second turret in use
//   tape                  print the tape length
// Before the first request that is not an item setting or a load, the steps of a
// machine-data load that the block builder relies on are done: the sequence counter, the
// first sequence number, the largest sequence number and the width left for the NC text in
// the listing (after mdfa= the load has made them).
// Output lines: NC[record], LS[listing line], MSG n field.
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
#include "post/output/block_sink.h"
#include "post/output/output.h"
#include "syss/console/console.h"
#include "tests/tools/kit/driver_kit.h"

namespace {

// The CL file read ahead: the records given by the script, then FINI.
class ScriptLookAhead : public kit::RecordList {
 public:
  void add_text(int32_t major, std::string_view text) {
    ClAheadRecord r{};
    r.record[2] = 2000;
    r.record[3] = major;
    char chars[66];
    for (size_t j = 0; j < 66; ++j) chars[j] = j < text.size() ? text[j] : ' ';
    auto* bytes = reinterpret_cast<unsigned char*>(r.record);
    for (int item = 0; item < 11; ++item) std::memcpy(bytes + 16 + item * 8, chars + item * 6, 6);
    r.item_count = 11;
    records.push_back(r);
  }
  void add_tool(int32_t major, int32_t minor, double value) {
    ClAheadRecord r{};
    r.record[2] = 2000;
    r.record[3] = major;
    r.words[1] = minor;
    r.counts[1] = 1;
    r.values[0] = value;
    r.minor_word_count = 1;
    r.item_count = 2;
    records.push_back(r);
  }
};

kit::PrintingSink sink;
ScriptLookAhead look_ahead;
bool load_done = false;

using kit::parse_int;
bool parse_real(std::string_view s, double& out) { return kit::parse_c_real(s, out); }
// The comma-separated integers of a text.
bool parse_ints(std::string_view s, std::vector<int>& out) { return kit::parse_list(s, out, parse_int); }

// The steps of a machine-data load that the block builder relies on, once.
void finish_load() {
  if (load_done) return;
  load_done = true;
  kit::block_builder_load_steps();
}

// "name(args)" or "name(args)=value": splits a request.
bool split(const std::string& req, std::string& name, std::string& args, std::string& value, bool& has_value) {
  const size_t open = req.find('(');
  if (open == std::string::npos) {
    name = req;
    args.clear();
    has_value = false;
    return true;
  }
  const size_t close = req.rfind(')');
  const size_t eq = req.find(")=", open);
  const size_t end = eq != std::string::npos ? eq : close;
  if (end == std::string::npos || end < open) return false;
  name = req.substr(0, open);
  args = req.substr(open + 1, end - open - 1);
  has_value = eq != std::string::npos;
  value = has_value ? req.substr(eq + 2) : std::string();
  if (!has_value && close != req.size() - 1) return false;
  return true;
}

// mdfa=NAME: loads a machine data text file over the defaults, as vpo does.
bool load_mdfa(const std::string& name) {
  const int32_t status = kit::load_mdfa(name, "blocktool_scratch.mdf");
  if (status != 0) con::write_line("LOAD STATUS " + std::to_string(status));
  return true;
}

bool run_request(const std::string& req) {
  if (req.rfind("mdfa=", 0) == 0) return load_mdfa(req.substr(5));
  if (kit::is_item_setting(req, kit::kScriptItems)) return kit::apply_item_setting(req, kit::kScriptItems);
  std::string name, args, value;
  bool has_value = false;
  if (!split(req, name, args, value, has_value)) return false;
  std::vector<int> n;
  finish_load();
  double x = 0;
  if ((name == "reg" || name == "last") && has_value) {
    int r;
    if (!parse_int(args, r) || r < 1 || r > kNumRegisters || !parse_real(value, x)) return false;
    (name == "reg" ? xcomon.cur(r) : xcomon.out(r)) = x;
    return true;
  }
  if (has_value) return false;
  if (name == "mark" && parse_ints(args, n) && n.size() == 1 && n[0] >= 1 && n[0] <= kNumRegisters) {
    L(892 + n[0]) = 1;
  } else if (name == "code" && parse_ints(args, n) && n.size() <= 2) {
    flgset(n[0], n.size() == 2 ? n[1] : 0);
  } else if (name == "setup" && parse_ints(args, n) && n.size() == 3) {
    setup(n[0], n[1], n[2]);
  } else if (name == "event") {
    stevnt(1, 0, args);
  } else if (name == "event0" && parse_ints(args, n) && n.size() == 1) {
    stevnt(0, n[0], "");
  } else if (name == "text") {
    txtout(args, static_cast<int32_t>(args.size()));
  } else if (name == "udt" && parse_ints(args, n) && n.size() == 2) {
    udtout(n[0], n[1]);
  } else if (name == "leader" && parse_real(args, x)) {
    leader(x);
  } else if (name == "rwstop" && parse_ints(args, n) && n.size() == 1) {
    rwstop(n[0]);
  } else if (name == "initsb" && args.empty()) {
    initsb();
  } else if (name == "absout" && parse_ints(args, n) && n.size() == 1) {
    absout(n[0]);
  } else if (name == "incout" && parse_ints(args, n) && n.size() == 1) {
    incout(n[0]);
  } else if (name == "seq") {
    if (args == "on") outrun.sequence_on = 1;
    else if (args == "off") outrun.sequence_on = 0;
    else if (args == "auto") outrun.record_number_mode = 1;
    else if (args == "force") outrun.forced_sequence = 1;
    else if (args == "tc") outrun.tool_change_character = 1;
    else return false;
  } else if (name == "seqno" && parse_real(args, x)) {
    outrun.kept_counter = xcomon.cur(46);
    xcomon.cur(46) = xcomon.out(46) = x;
    outrun.explicit_sequence = 1;
  } else if (name == "partno") {
    for (size_t j = 0; j < sizeof headr1.part_name; ++j) headr1.part_name[j] = j < args.size() ? args[j] : ' ';
  } else if (name == "pprint") {
    look_ahead.add_text(1044, args);
  } else if ((name == "load" || name == "turret") && parse_real(args, x)) {
    look_ahead.add_tool(name == "load" ? 1075 : 1033, name == "load" ? 226 : 81, x);
  } else if (name == "current_load" && parse_real(args, x)) {
    iclrdt.record_class = 2;
    iclrdt.major_word = 1075;
    iclrdt.words[1] = 226;
    iclrdt.value_counts[0] = 0;
    iclrdt.value_counts[1] = 1;
    rclrdt.values[0] = x;
  } else if (name == "record" && parse_ints(args, n) && n.size() == 1) {
    iclrdt.record_number = n[0];
  } else if (name == "time" && parse_real(args, x)) {
    rmtdat.machining_time = x;
  } else if (name == "skip" && parse_ints(args, n) && n.size() == 1) {
    outrun.optional_skip = n[0];
  } else if (name == "turret2" && parse_ints(args, n) && n.size() == 1) {
    outrun.second_turret = n[0];
  } else if (name == "tape" && args.empty()) {
    con::write_text("TAPE " + kit::fixed(rppmsc.at(kRppmscTapeLength), 4));
  } else {
    return false;
  }
  return true;
}

}  // namespace

extern "C" int MAIN__() {
  std::vector<std::string> requests;
  if (!kit::start(requests)) return 0;
  int rc = kit::usage_if_none(requests, {"usage: blocktool REQUEST..."});
  kit::install_output_routines();
  intchr();
  intdat(0);
  set_block_sink(&sink);
  set_cl_look_ahead(&look_ahead);
  if (rc == 0) rc = kit::run_requests(requests, run_request, "blocktool: request not understood: ");
  set_block_sink(nullptr);
  set_cl_look_ahead(nullptr);
  return kit::finish(rc);
}
