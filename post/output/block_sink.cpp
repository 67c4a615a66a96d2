// The sink of the block builder: the null sink, the in-memory sink and the date fields.
#include "post/output/block_sink.h"

#include <algorithm>
#include <ctime>

#include "syss/mddi/clock.h"

namespace {
// Output goes through one process-wide pointer, which starts at the null sink and is swapped by
// set_block_sink. Listing parts are joined into a whole line before they reach a sink, so a sink
// need only handle listing_line.
NullBlockSink null_sink;
BlockSink* current_sink = &null_sink;

// Expects v from 0 to 99: 7 gives " 7" and 14 gives "14".
void two_digits(char* to, int v) {
  to[0] = v >= 10 ? static_cast<char>('0' + (v / 10) % 10) : ' ';
  to[1] = static_cast<char>('0' + v % 10);
}
}  // namespace

void clock_date_time(std::span<char, 9> date, std::span<char, 8> time) {
  static const char kMonths[] = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";
  const std::tm t = mddi::local_now();
  std::fill(date.begin(), date.end(), ' ');
  std::fill(time.begin(), time.end(), ' ');
  two_digits(date.data(), t.tm_mday);
  // The clamp keeps the table offset in range; month 2 starts at offset 6, "MAR".
  const int month = std::clamp(t.tm_mon, 0, 11);
  std::copy_n(kMonths + 3 * month, 3, date.data() + 3);
  const int year = (t.tm_year + 1900) % 100;
  date[7] = static_cast<char>('0' + year / 10);
  date[8] = static_cast<char>('0' + year % 10);
  two_digits(time.data(), t.tm_hour);
  time[2] = ':';
  two_digits(time.data() + 3, t.tm_min);
}

// With a 10-character block, values_from 12 and 5 value characters, the length is 17 and columns
// 10 and 11 stay blank. Values overwrite a block that runs past values_from. The view returned
// points into the caller's line.
std::string_view BlockSink::parts_line(std::span<char, kLinePartsLength> line, std::string_view block,
                                       size_t values_from, std::string_view values) {
  const size_t length = std::min(values_from + values.size(), line.size());
  std::fill(line.begin(), line.begin() + length, ' ');
  std::copy_n(block.data(), std::min(block.size(), length), line.data());
  // Without this test, a values_from beyond the cut length would wrap the unsigned subtraction.
  if (values_from < length) std::copy_n(values.data(), length - values_from, line.data() + values_from);
  return std::string_view(line.data(), length);
}

void BlockSink::listing_line_parts(std::string_view block, size_t values_from, std::string_view values) {
  char line[kLinePartsLength];
  // The text lives on this stack frame, so a sink that keeps it must copy it.
  listing_line(parts_line(line, block, values_from, values));
}

void NullBlockSink::date_time(std::span<char, 9> date, std::span<char, 8> time) {
  clock_date_time(date, time);
}

void MemoryBlockSink::date_time(std::span<char, 9> d, std::span<char, 8> t) {
  for (size_t j = 0; j < d.size(); ++j) d[j] = j < date.size() ? date[j] : ' ';
  for (size_t j = 0; j < t.size(); ++j) t[j] = j < time.size() ? time[j] : ' ';
}

BlockSink& block_sink() { return *current_sink; }
// The sink is not owned and must outlive its use here.
void set_block_sink(BlockSink* sink) { current_sink = sink != nullptr ? sink : &null_sink; }
