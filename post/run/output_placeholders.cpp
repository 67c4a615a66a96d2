// STAND-INS for the output files, the listing pages and the numbered messages: each call is
// noted (see placeholder_log.h) and nothing is written. Delete this file when they are in
// the tree. pp_error counts the message as the real one does, so the end report's count
// holds.
#include <cstdio>
#include <string>

#include "include/cl_record.h"
#include "include/run_state.h"
#include "post/run/output_iface.h"
#include "post/run/placeholder_log.h"

namespace {
std::string num(int32_t v) { return std::to_string(v); }
std::string trimmed(std::string_view s) {
  const size_t last = s.find_last_not_of(' ');
  return std::string(last == std::string_view::npos ? std::string_view() : s.substr(0, last + 1));
}
}  // namespace

void prnter(std::string_view text) { placeholder_note("prnter(\"" + trimmed(text) + "\")"); }
void gpwrit(int32_t channel, std::string_view text, int32_t n, int32_t which) {
  placeholder_note("gpwrit(" + num(channel) + ",\"" + std::string(text.substr(0, n < 0 ? 0 : n)) + "\"," + num(n) +
                   "," + num(which) + ")");
}
void endmsg() { placeholder_note("endmsg"); }
void toolst() { placeholder_note("toolst"); }
void pp_error(int32_t n, int32_t field) {
  // Messages are suppressed while the current record is a FROM.
  if (iclrdt.record_class == 5 && iclrdt.record[3] == 3) return;
  placeholder_note("pp_error(" + num(n) + "," + num(field) + ") record " + num(iclrdt.record_number));
  rppmsc.at(kRppmscMessageCount) += 1.0;
}
