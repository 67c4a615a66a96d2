// Test driver of the CL record input, the record loop and the post-command dispatcher.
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
// Settings (after the defaults): I(n)=v L(n)=v R(n)=v M(n)=v C(n)=text change an item;
// factor=F sets the length factor; unattended sets L(694); nc=FILE and listing=FILE write
// the NC output and the listing (without them there is none). Numbered messages also go
// to the console.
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

std::string nc_name, listing_name;

bool apply_setting(std::string_view s) {
  if (s == "unattended") { L(694) = 1; return true; }
  if (s.rfind("nc=", 0) == 0) { nc_name = s.substr(3); return !nc_name.empty(); }
  if (s.rfind("listing=", 0) == 0) { listing_name = s.substr(8); return !listing_name.empty(); }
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

// The calls of the stand-ins are shown as they happen, in order with the messages.
void echo_call(const std::string& text) { con::write_line("   -> " + text); }
void print_calls() { placeholder_clear(); }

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
  print_calls();
}

bool open_cl(const char* name) {
  int32_t channel = -1, status = 0;
  clf_open(name, channel, status);
  if (status < 0) {
    con::write_line(std::string("cltool: cannot open ") + name + " status " + std::to_string(status));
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

void mode_read() {
  do read_one(); while (iclrdt.record_class != kClassFini);
}

void mode_loop() {
  int32_t status = 0;
  contrl(status);
  print_calls();
  con::write_line("contrl status " + std::to_string(status) + " major word " + std::to_string(iclrdt.major_word));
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
  print_calls();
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
    placeholder_clear();
  }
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
  // What a machine-data load does after its records (column layout, run-time tables), as
  // for a machine data file that changes nothing; the settings then act as machine data.
  mdf_after_load();
  rclrdt.length_factor = 1.0;
  int rc = 0;
  const std::string mode = args.empty() ? "" : args[0];
  size_t first_setting = 2;
  std::vector<int> codes;
  int count = 0;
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
  for (size_t i = first_setting; rc == 0 && i < args.size(); ++i) {
    if (!apply_setting(args[i])) {
      con::write_line("cltool: setting not understood: " + args[i]);
      rc = 2;
    }
  }
  // The NC output and the listing only when named; messages also go to the console.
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
    con::write_line("usage: cltool read|loop FILE | ahead FILE N | dispatch CODE... [SETTING...]");
  } else if (mode == "dispatch") {
    mode_dispatch(codes);
  } else if (!open_cl(args[1].c_str())) {
    rc = 1;
  } else {
    if (mode == "read") mode_read();
    if (mode == "loop") mode_loop();
    if (mode == "ahead") mode_ahead(count);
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
