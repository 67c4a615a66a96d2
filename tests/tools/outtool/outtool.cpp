// Test driver of the NC output and the listing: sets the machine data defaults, then runs
// requests in order.
//
//   outtool REQUEST...
//   I(n)=v R(n)=v L(n)=v M(n)=v C(n)=text   change a machine data item
//   partno=TEXT  mdf=NAME  clf=NAME        part name, MDF file name, CL file name
//   listing=NAME  nc=NAME                  the listing C(2) and the NC output C(3)
//   open                                   open the listing (I(749) 1 or 2) and the NC output
//   close                                  close them (keep)
//   lines=N                                N NC blocks, each to the NC output and the listing
//   line=TEXT                              one listing line
//   block=TEXT                             one NC block (to the NC output only)
//   sink                                   the block builder writes through these files
//   text=TEXT  rwstop                      a text block, the rewind-stop block (block builder)
//   record=N  from  motion                 the current CL record: its number, a FROM, a GOTO
//   error=N[,F]                            numbered message N with field F (default 0)
//   tool=NUMBER,MINUTES  tools=N           a tool of the tool list; N tools 1..N
//   time=MINUTES  tape=FEET  travel=AXIS,MIN,MAX
//   toolst  endmsg  header  title          the listing routines
//   date                                   dtetme, printed
//   xrealc1=VALUE,D                        the number text, printed between bars
//   message=N                              the table entry, printed between bars
//   count                                  the message count and the listing counters
#include <cstdint>
#include <cstdlib>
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
#include "post/output/channel_io.h"
#include "post/output/output.h"
#include "post/output/listing_pages.h"
#include "post/output/messages.h"
#include "post/output/nc_files.h"
#include "syss/console/console.h"
#include "tests/tools/kit/driver_kit.h"

namespace {

using kit::parse_int;

// "a,b,c" into reals.
bool parse_reals(std::string_view s, std::vector<double>& out, size_t want_min, size_t want_max) {
  return kit::parse_list(s, out, kit::parse_c_real) && out.size() >= want_min && out.size() <= want_max;
}

void set_text(char* field, size_t size, std::string_view text) {
  std::memset(field, ' ', size);
  std::memcpy(field, text.data(), std::min(size, text.size()));
}

void set_cmsg(cmsg& m, std::string_view text) {
  cmsg_ftn_convert_char_to_cmsg(text, L_SPEC, m);
}

// Item settings: I a whole number, L T or F, R and M reals as the C library reads them.
constexpr kit::ItemSyntax kItems{"IRMLC", false, kit::parse_int, kit::parse_c_real, true, false};

void add_tool(double number, double minutes) {
  int32_t& count = ippmsc.at(kIppmscToolCount);
  count += 1;
  if (count > kToolListSize) return;
  rppmsc.at(kRppmscToolNumbers + count - 1) = number;
  rppmsc.at(kRppmscToolMinutes + count - 1) = minutes;
}

std::string block_text(int k) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "N%04d G01 X%d.000 Y-%d.500", 10 * k, k, k);
  return buf;
}

void open_files() {
  int32_t status = 0;
  if (I(749) == 1) ppopen(1, C_view(2), iclrdt.listing_channel, status, 0);
  if (I(749) == 2) {
    int32_t result = 0;
    lpcopn(I(751), C_view(421), result);
    if (result == 2) I(749) = 0;
  }
  if (I(750) > 0) ppopen(1, C_view(3), iclrdt.nc_channel, status, 0);
}

void close_files() {
  if (iclrdt.listing_channel >= 0) ppclos(iclrdt.listing_channel);
  if (I(751) >= 0 && I(749) == 2) lpccls(I(751));
  if (iclrdt.nc_channel >= 0) ppclos(iclrdt.nc_channel);
}

bool run(const std::string& req) {
  const size_t eq = req.find('=');
  const std::string key = req.substr(0, eq);
  const std::string_view value =
      eq == std::string::npos ? std::string_view() : std::string_view(req).substr(eq + 1);
  std::vector<double> v;
  int n = 0;
  if (req.size() > 3 && req[1] == '(' && std::strchr("IRLMC", req[0]) != nullptr) return kit::apply_item_setting(req, kItems);
  if (key == "partno") { set_text(headr1.part_name, sizeof headr1.part_name, value); return true; }
  if (key == "mdf") { set_text(file2.mdf_name, sizeof file2.mdf_name, value); return true; }
  if (key == "clf") { set_cmsg(filenm.cl_file, value); return true; }
  if (key == "listing") { C_set(2, value); set_cmsg(filenm.listing, value); return true; }
  if (key == "nc") { C_set(3, value); set_cmsg(filenm.nc_output, value); return true; }
  if (req == "open") { open_files(); return true; }
  if (req == "close") { close_files(); return true; }
  if (key == "lines" && parse_int(value, n) && n >= 0) {
    for (int k = 1; k <= n; ++k) {
      const std::string b = block_text(k);
      if (I(750) > 0 && iclrdt.nc_channel >= 0)
        gpwrit(iclrdt.nc_channel, b, static_cast<int32_t>(b.size()), 1);
      prnter(b);
    }
    return true;
  }
  if (key == "line" && eq != std::string::npos) { prnter(value); return true; }
  if (key == "block" && eq != std::string::npos) {
    gpwrit(iclrdt.nc_channel, value, static_cast<int32_t>(value.size()), 1);
    return true;
  }
  if (req == "sink") { set_block_sink(&file_block_sink()); return true; }
  if (key == "text" && eq != std::string::npos) {
    txtout(value, static_cast<int32_t>(value.size()));
    return true;
  }
  if (req == "rwstop") { rwstop(1); return true; }
  if (key == "record" && parse_int(value, n)) { iclrdt.record_number = n; return true; }
  if (req == "from" || req == "motion") {
    iclrdt.record_class = 5;
    iclrdt.record[2] = 5000;
    iclrdt.record[3] = req == "from" ? 3 : 5;
    return true;
  }
  if (key == "error" && parse_reals(value, v, 1, 2)) {
    pp_error(static_cast<int32_t>(v[0]), v.size() > 1 ? static_cast<int32_t>(v[1]) : 0);
    return true;
  }
  if (key == "tool" && parse_reals(value, v, 2, 2)) { add_tool(v[0], v[1]); return true; }
  if (key == "tools" && parse_int(value, n) && n >= 0) {
    for (int k = 1; k <= n; ++k) add_tool(k, 0.25 * k);
    return true;
  }
  if (key == "time" && parse_reals(value, v, 1, 1)) { rmtdat.machining_time = v[0]; return true; }
  if (key == "tape" && parse_reals(value, v, 1, 1)) { rppmsc.at(kRppmscTapeLength) = v[0]; return true; }
  if (key == "travel" && parse_reals(value, v, 3, 3) && v[0] >= 1 && v[0] <= 5) {
    rmtdat.min_travel[static_cast<int>(v[0]) - 1] = v[1];
    rmtdat.max_travel[static_cast<int>(v[0]) - 1] = v[2];
    return true;
  }
  if (req == "toolst") { toolst(); return true; }
  if (req == "endmsg") { endmsg(); return true; }
  if (req == "header") { header(); return true; }
  if (req == "title") { title(); return true; }
  if (req == "date") {
    char date[9], time[8];
    dtetme(date, time);
    con::write_line("date |" + std::string(date, 9) + "| time |" + std::string(time, 8) + "|");
    return true;
  }
  if (key == "xrealc1" && parse_reals(value, v, 2, 2)) {
    char text[16];
    xrealc1(v[0], static_cast<int32_t>(v[1]), text);
    con::write_line("|" + std::string(text, sizeof text) + "|");
    return true;
  }
  if (key == "message" && parse_int(value, n) && n >= 1 && n <= kMessageCount) {
    con::write_line("|" + std::string(message_text(n)) + "|");
    return true;
  }
  if (req == "count") {
    con::write_line("messages " + std::to_string(static_cast<int>(rppmsc.at(kRppmscMessageCount))) +
                    " page " + std::to_string(headr2.page_number) + " line " +
                    std::to_string(headr2.line_counter));
    return true;
  }
  return false;
}

}  // namespace

extern "C" int MAIN__() {
  std::vector<std::string> requests;
  if (!kit::start(requests)) return 0;
  if (kit::usage_if_none(requests, {"usage: outtool REQUEST..."}) != 0) {
    con::flush();
    std::exit(2);
  }
  intdat(0);
  output_start_run();
  const int rc = kit::run_requests(requests, run, "outtool: cannot do ");
  // Files the requests left open are not passed off as written.
  for (int32_t* channel : {&iclrdt.listing_channel, &iclrdt.nc_channel}) {
    if (*channel >= 0) outfiles::channel_io().close(*channel, 1);
    *channel = -1;
  }
  return kit::finish(rc);
}
