// The start-of-program lines: the template lines of the machine data with their tokens
// (date and time, part name, PPRINT texts, tool list, rewind stop, program identifier,
// sequence number, inch or metric code), written once before the first block of a run.
#include <algorithm>
#include <charconv>
#include <cstring>

#include "include/cl_record.h"
#include "include/machine_data.h"
#include "include/output_state.h"
#include "post/output/block_sink.h"
#include "post/output/output.h"
#include "post/output/output_areas.h"
#include "syss/shar/text_helpers.h"

strlin_area strlin;

namespace {

constexpr int kLineLength = 80;
constexpr int kScanEnd = 76;      // tokens start at columns 1..76
constexpr int kOutputSize = 256;  // the longest line written

struct Line {
  char text[kOutputSize];
  int32_t n = 0;
  void add(std::string_view s) {
    for (char ch : s)
      if (n < kOutputSize) text[n++] = ch;
  }
};

// A token at the 1-based position of an 80-character line: it must end before column 80.
bool token(std::string_view line, std::string_view word, int32_t& position) {
  return cmpstr(line, word, static_cast<int32_t>(word.size()), position) == 1;
}

// Characters a..b (1-based) of a 66-character text, clamped to the text.
void add_range(Line& out, std::string_view text, int32_t a, int32_t b) {
  a = std::max(a, 1);
  b = std::min(b, static_cast<int32_t>(text.size()));
  if (a > b) return;
  out.add(text.substr(static_cast<size_t>(a - 1), static_cast<size_t>(b - a + 1)));
}

// Reads count numbers of a token ("n," ... "n>"): false when they are not in that form.
bool token_numbers(std::string_view line, int32_t& position, int32_t* values, int count) {
  for (int k = 0; k < count; ++k) {
    int32_t status = 0;
    ascnum(line, position, values[k], status);
    if (status != (k + 1 < count ? 1 : 2)) return false;
  }
  return true;
}

// Skips the rest of a token that could not be read: past its ">" when there is one.
void skip_token(std::string_view line, int32_t& position) {
  const size_t close = line.find('>', static_cast<size_t>(position - 1));
  if (close != std::string_view::npos && close < kLineLength) position = static_cast<int32_t>(close) + 2;
}

// The end of block appended to a line.
void add_eob(Line& out) {
  char eob[64];
  int32_t n = 0;
  addeob(std::span<char>(eob, sizeof eob), n);
  out.add(std::string_view(eob, static_cast<size_t>(n)));
}

void add_rewind_stop(Line& out) {
  const bool eia = L(414) != 0;
  switch (I(1035)) {
    case 1: out.add(eia ? "#" : "%"); add_eob(out); break;
    case 2: out.add(eia ? "#" : "%"); break;
    case 3: add_eob(out); break;
    case 5: {
      const int32_t length = eia ? I(1037) : I(1036);
      const std::string_view code = C_view(eia ? 96 : 95);
      out.add(code.substr(0, static_cast<size_t>(std::clamp(length, 0, static_cast<int32_t>(code.size())))));
      if (L(462)) add_eob(out);
      break;
    }
    default: break;
  }
}

void add_number(Line& out, int32_t value) {
  char digits[16];
  auto r = std::to_chars(digits, digits + sizeof digits, value);
  out.add(std::string_view(digits, static_cast<size_t>(r.ptr - digits)));
}

void add_sequence_word(Line& out) {
  std::span<char> image = block_image();
  std::fill(image.begin(), image.end(), ' ');
  nsub();
  int32_t count = kBlockImageLength;
  strip(image, count);
  out.add(std::string_view(image.data(), static_cast<size_t>(count)));
  std::fill(image.begin(), image.end(), ' ');
  out.add(" ");
}

void add_inch_metric(Line& out) {
  if (outrun.inmm_done) return;
  outrun.inmm_done = 1;
  if (I(kGroupInUse + 10) != 1) return;
  const int code = L(416) ? 121 : 120;
  if (I(kCodeValid + code) == 1) {
    const std::string_view text = C_view(kCodeText + code);
    out.add(text.substr(0, static_cast<size_t>(std::clamp(static_cast<int>(I(kCodeTextLength + code)), 0, 24))));
  }
  I(kGroupInUse + 10) = 0;
}

// Expands one template line; tool is the tool of "<TOOLNO>" (has_tool false: none).
void expand(std::string_view line, bool has_tool, int32_t tool) {
  Line out;
  const std::string_view date(timdt.date, sizeof timdt.date);
  const std::string_view time(timdt.time, sizeof timdt.time);
  int32_t position = 1;
  while (position <= kScanEnd) {
    const int32_t at = position;
    if (token(line, "<DAY>", position)) {
      out.add(date[0] == ' ' ? "0" : date.substr(0, 1));
      out.add(date.substr(1, 1));
    } else if (token(line, "<MONTH>", position)) {
      out.add(date.substr(3, 3));
    } else if (token(line, "<YEAR>", position)) {
      out.add(date.substr(7, 2));
    } else if (token(line, "<HOUR>", position)) {
      out.add(time.substr(0, 2));
    } else if (token(line, "<MIN>", position)) {
      out.add(time.substr(3, 2));
    } else if (token(line, "<PARTNO,", position)) {
      int32_t ab[2];
      if (!token_numbers(line, position, ab, 2) || ab[1] < ab[0]) {
        skip_token(line, position);
      } else {
        const std::string_view name(headr1.part_name, sizeof headr1.part_name);
        if (name.find_first_not_of(' ') == std::string_view::npos) block_sink().message(126, 0);
        else add_range(out, name, ab[0], ab[1]);
      }
    } else if (token(line, "<PPRINT,", position)) {
      int32_t nab[3];
      if (!token_numbers(line, position, nab, 3) || nab[2] < nab[1]) {
        skip_token(line, position);
      } else {
        char text[66];
        int32_t status = 0;
        getpps(nab[0], text, status);
        if (status != 1) block_sink().message(126, 0);
        else add_range(out, std::string_view(text, sizeof text), nab[1], nab[2]);
      }
    } else if (token(line, "<RWS>", position)) {
      add_rewind_stop(out);
    } else if (token(line, "<PROGID>", position)) {
      const bool eia = L(414) != 0;
      const int32_t length = eia ? I(1039) : I(1038);
      const std::string_view id = C_view(eia ? 98 : 97);
      if (length > 0) out.add(id.substr(0, static_cast<size_t>(std::min(length, static_cast<int32_t>(id.size())))));
    } else if (token(line, "<TOOLDEF>", position)) {
      // Only a line's first token; anywhere else it stands for nothing.
    } else if (token(line, "<TOOLNO>", position)) {
      if (has_tool) add_number(out, tool);
    } else if (token(line, "<SEQNO>", position)) {
      add_sequence_word(out);
    } else if (token(line, "<INMM>", position)) {
      add_inch_metric(out);
    } else if (token(line, "<IMONTH>", position)) {
      const int m = std::clamp(static_cast<int>(outrun.month_number), 0, 99);
      const char two[2] = {static_cast<char>('0' + m / 10), static_cast<char>('0' + m % 10)};
      out.add(std::string_view(two, 2));
    } else {
      out.add(line.substr(static_cast<size_t>(at - 1), 1));
      position = at + 1;
    }
  }
  while (out.n > 0 && out.text[out.n - 1] == ' ') --out.n;
  if (I(750) > 0 && out.n > 0) {
    add_tape_length(out.n);
    block_sink().nc_record(std::string_view(out.text, static_cast<size_t>(out.n)));
  }
}

}  // namespace

void ascnum(std::string_view line, int32_t& position, int32_t& value, int32_t& status) {
  status = 0;
  value = 0;
  int32_t p = position;
  int digits = 0;
  while (p >= 1 && p <= static_cast<int32_t>(line.size()) && line[static_cast<size_t>(p - 1)] >= '0' &&
         line[static_cast<size_t>(p - 1)] <= '9') {
    if (value < 100000000) value = value * 10 + (line[static_cast<size_t>(p - 1)] - '0');
    ++digits;
    ++p;
  }
  if (digits == 0 || p > static_cast<int32_t>(line.size())) return;
  const char next = line[static_cast<size_t>(p - 1)];
  if (next == ',') status = 1;
  else if (next == '>') status = 2;
  else return;
  position = p + 1;
}

void getpps(int32_t n, std::span<char, 66> text, int32_t& status) {
  std::fill(text.begin(), text.end(), ' ');
  status = 0;
  if (n < 1) return;
  ClLookAhead& cl = cl_look_ahead();
  const int32_t noted = cl.getpos();
  cl.setpos(iclrdt.cl_start_position);
  ClAheadRecord& record = strlin.getpps_record;
  int32_t count = 0;
  for (;;) {
    cl.rdahed(record);
    if (record.record_class() == kClassFini) break;
    if (record.record_class() == kClassPost && record.major_word() == 1044 && ++count == n) {
      // The text is the items the record holds, up to the 11 of a text record.
      const int32_t items = std::clamp(record.item_count, 0, 11);
      unpack(std::span<const int32_t>(record.record, static_cast<size_t>(4 + 2 * items)), text);
      status = 1;
      break;
    }
  }
  cl.setpos(noted);
}

void getool(int32_t& count, std::span<int32_t, 100> tools) {
  count = 0;
  auto is_tool_record = [](int32_t major, int32_t first_minor) {
    return (major == 1075 && first_minor == 226) || (major == 1033 && first_minor == 81);
  };
  // The first value of the first minor word of a record, when the record holds it and it
  // is a number within reach; a record without one names no tool.
  auto first_value = [](const double* values, const int32_t* counts, int32_t items, int32_t& tool) {
    const int32_t at = std::clamp(counts[0], 0, 63);
    if (counts[1] <= 0 || at >= items || !cl_value_in_reach(values[at])) return false;
    tool = static_cast<int32_t>(std::clamp(values[at], -2147483648.0, 2147483647.0));
    return true;
  };
  if (iclrdt.record_class == kClassPost && is_tool_record(iclrdt.major_word, iclrdt.words[1]) &&
      first_value(rclrdt.values, iclrdt.value_counts, kClValues, tools[0]))
    ++count;
  ClLookAhead& cl = cl_look_ahead();
  const int32_t noted = cl.getpos();
  ClAheadRecord& record = strlin.getool_record;
  while (count < 100) {
    cl.rdahed(record);
    if (record.record_class() == kClassFini) break;
    if (record.record_class() == kClassPost && is_tool_record(record.major_word(), record.words[1]) &&
        first_value(record.values, record.counts, 64, tools[static_cast<size_t>(count)]))
      ++count;
  }
  cl.setpos(noted);
}

void initsb() {
  lclrdt.startup_pending = 0;  // the lines are written once, whatever they call
  leader(M(23));
  if (!outrun.date_read) {
    block_sink().date_time(std::span<char, 9>(timdt.date, 9), std::span<char, 8>(timdt.time, 8));
    static const char kMonths[] = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";
    outrun.month_number = 0;
    for (int m = 0; m < 12; ++m)
      if (std::memcmp(timdt.date + 3, kMonths + 3 * m, 3) == 0) outrun.month_number = m + 1;
    outrun.date_read = 1;
  }
  const int32_t kept_character = outrun.tool_change_character;
  if (L(843)) outrun.tool_change_character = 0;

  const int lines = std::clamp(static_cast<int>(I(7904)), 0, 11);
  for (int k = 1; k <= lines; ++k) {
    std::string_view line = C_view(1094 + k);
    if (line.substr(0, 9) == "<TOOLDEF>") {
      line = C_view(1105);
      int32_t tools[100];
      int32_t count = 0;
      getool(count, tools);
      for (int j = 0; j < count; ++j) expand(line, true, tools[j]);
      continue;
    }
    expand(line, false, 0);
  }

  if (L(843)) outrun.tool_change_character = kept_character;
  if (L(844)) outrun.first_column = 1;
  udtout(1, 0);
}
