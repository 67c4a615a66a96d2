// isotool [SETTING...] FILE: reads an ISO 4343 CL text with the ISO reader and shows every
// record it builds, one line each, in the form of cldump, so that an ISO file and its binary
// twin can be compared:
//   <seq> <class> [<subtype>] : <item> ...
// An item is W<code> for a vocabulary word, '<8 characters>' when all eight bytes are
// printable, else the double with six decimals. A FINI record shows no subtype. A text
// command (item count 0, its text in the record) shows its 11 text items. Each numbered
// message the reader gives follows its record as "MESSAGE <n> FIELD <f> RECORD <r>".
//
// Settings, before the file:
//   F=<factor>          the length factor (default 1)
//   T=<tolerance>       the chord tolerance (default 0.0005)
//   P=x,y,z[,i,j,k]     the current CL point of the motion state, in output units
//   I(n)=v, L(n)=v      a machine data item (L: 0 or 1)
// Like the record reader and the motion processor, the tool follows the motion: after a
// motion record its last point, times the length factor, becomes the current CL point. A
// TOL record sets the chord tolerance as its handler does.
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "include/cl_record.h"
#include "include/machine_data.h"
#include "include/motion_state.h"
#include "include/run_state.h"
#include "post/mdata/mdata.h"
#include "post/run/arctl.h"
#include "post/run/cl_vocabulary.h"
#include "post/run/iso_reader.h"
#include "syss/console/console.h"
#include "syss/shar/start.h"
#include "tests/tools/kit/driver_kit.h"

namespace {

constexpr int kMaxRecords = 100000;

using kit::item_text;

double value_at(const int32_t* record, int k) {
  double v;
  std::memcpy(&v, record + 4 + 2 * (k - 1), sizeof v);
  return v;
}

bool is_word(const int32_t* record, int k) {
  return record[4 + 2 * (k - 1)] == 0 && record[5 + 2 * (k - 1)] >= 1 && record[5 + 2 * (k - 1)] <= 1200;
}

void show(const int32_t* record, int32_t item_count) {
  std::string line = std::to_string(record[1]) + " " + std::to_string(record[2]);
  if (record[2] != 14000) line += " " + std::to_string(record[3]);
  line += " :";
  int32_t n = item_count;
  if (n == 0 && record[2] == 2000) {
    bool text = false;
    for (int k = 4; k < 26; ++k) text = text || record[k] != 0;
    if (text) n = 11;
  }
  for (int k = 1; k <= n; ++k) line += " " + item_text(record + 4 + 2 * (k - 1));
  con::write_line(line);
}

// The motion processor's view of a motion record: its last point, scaled, is where the tool
// stands afterwards.
void follow(const int32_t* record, int32_t item_count) {
  const int32_t p = imtdat.reals_per_point == 6 ? 6 : 3;
  int32_t last = 0;
  for (int32_t i = 3; i + p - 1 <= item_count; i += p) last = i;
  if (last == 0) return;
  for (int k = 0; k < 3; ++k) rmtdat.cl_point[k] = value_at(record, last + k) * rclrdt.length_factor;
  if (p == 6)
    for (int k = 3; k < 6; ++k) rmtdat.cl_point[k] = value_at(record, last + k);
}

// TOL: the values right after the major word, as the record split gives them to arctl.
void tolerance(const int32_t* record, int32_t item_count) {
  int32_t count = 0;
  while (count < item_count && !is_word(record, count + 1)) {
    rclrdt.values[count] = value_at(record, count + 1);
    ++count;
  }
  iclrdt.value_counts[0] = count;
  arctl();
}

using kit::parse_real;

// Item settings: I and L items, whole numbers.
constexpr kit::ItemSyntax kItems{"IL", false, kit::parse_int, kit::parse_real, false, true};

bool setting(std::string_view s) {
  if (s.rfind("F=", 0) == 0) return parse_real(s.substr(2), rclrdt.length_factor);
  if (s.rfind("T=", 0) == 0) return parse_real(s.substr(2), isorel.chord_tolerance);
  if (s.rfind("P=", 0) == 0) {
    std::string_view rest = s.substr(2);
    int k = 0;
    while (!rest.empty() && k < 6) {
      const size_t comma = rest.find(',');
      if (!parse_real(rest.substr(0, comma), rmtdat.cl_point[k++])) return false;
      rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    return k == 3 || k == 6;
  }
  return kit::apply_item_setting(s, kItems);
}

// The numbered messages of the reader, as its message hook receives them.
std::vector<IsoMessage> messages;
void keep_message(const IsoMessage& m) { messages.push_back(m); }

// The messages received since the last call.
void print_messages() {
  for (const IsoMessage& m : messages)
    con::write_line("MESSAGE " + std::to_string(m.number) + " FIELD " + std::to_string(m.field) + " RECORD " +
                    std::to_string(m.record_number));
  messages.clear();
}

int run(std::span<const std::string> settings, const std::string& name) {
  rclrdt.length_factor = 1.0;
  isorel.chord_tolerance = 0.0005;
  for (const std::string& s : settings)
    if (!setting(s)) {
      con::write_line("isotool: setting not understood: " + s);
      return 2;
    }
  isoint.cl_file_type = 96;
  iso_set_message_hook(keep_message);
  int32_t status = 0;
  iso_text_open(name, iclrdt.cl_channel, status);
  if (status < 0) {
    con::write_line("cannot open " + name);
    return 2;
  }
  int32_t record[kClRecordWords];
  for (int n = 0; n < kMaxRecords; ++n) {
    int32_t item_count = 0;
    messages.clear();
    isord(record, item_count);
    iclrdt.record_number = record[1];
    show(record, item_count);
    print_messages();
    if (record[2] == 5000) follow(record, item_count);
    if (record[2] == 2000 && record[3] == clw::kTol) {
      messages.clear();
      tolerance(record, item_count);
      print_messages();
    }
    if (record[2] == 14000) break;
  }
  iso_text_close(iclrdt.cl_channel, status);
  return 0;
}

}  // namespace

extern "C" int MAIN__() {
  sys_ftn_init_main();
  intchr();
  intdat(0);
  // No listing and no console messages: the driver prints the messages it recorded.
  I(749) = 0;
  L(435) = 0;
  L(436) = 0;
  const std::vector<std::string> args = kit::arguments();
  int rc = 2;
  if (args.empty())
    con::write_line("usage: isotool [F=factor] [T=tolerance] [P=x,y,z] [I(n)=v] [L(n)=v] FILE");
  else
    rc = run(std::span(args).first(args.size() - 1), args.back());
  return kit::finish(rc);
}
