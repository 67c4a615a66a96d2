// Records of the machine data files: the binary MDF record reader (word form and the old
// halfword form), the parsers of MDFA lines and the MDFA-to-MDF record conversion. The
// files themselves are reached through the sources and sinks of mdata.h (mdf_files.cpp).
#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "include/machine_data.h"
#include "post/mdata/mdata.h"
#include "syss/console/console.h"
#include "syss/shar/text_helpers.h"

namespace {

constexpr int32_t kMaxRecordWords = 32767;  // N of a record at most

// Accepted index range of each record type, 1-based types.
bool index_accepted(int32_t type, int32_t index) {
  switch (type) {
    case 1: return index >= 1 && index <= kNumI;
    case 2: return index >= 1 && index <= kNumR;
    case 3: return index >= 0 && index <= 2106;
    case 4: return index >= 1 && index <= kNumL;
    case 5: return index >= 1 && index <= kNumM;
    case 6: return index >= 1 && index <= kNumH;
  }
  return false;
}

// The double of a real record is a number the machine data can hold: NaN, infinity and a
// denormal are not (the run traps on each of them as an operand), nor a magnitude of 2^1000
// (about 1e301) or more, which the load's unit conversions (by 25.4, by 1000) would take
// beyond the largest double. Told by the bits, since even comparing one of them traps.
bool real_accepted(const int32_t* words) {
  uint64_t bits;
  std::memcpy(&bits, words, sizeof bits);
  const uint64_t exponent = (bits >> 52) & 0x7FF;
  if (exponent == 0) return (bits << 1) == 0;  // zero of either sign
  constexpr uint64_t kLargestExponent = 1023 + 999;
  return exponent <= kLargestExponent;
}

// Reads and drops count units of a record that is passed over.
int32_t skip_words(MdfWordSource& source, int32_t count) {
  std::array<int32_t, kMdfMaxData> sink;
  while (count > 0) {
    const int32_t n = std::min<int32_t>(count, kMdfMaxData);
    const int32_t st = source.read_words(sink.data(), n);
    if (st < 0) return st;
    count -= n;
  }
  return 0;
}
int32_t skip_halfwords(MdfWordSource& source, int32_t count) {
  std::array<int16_t, 2 * kMdfMaxData> sink;
  while (count > 0) {
    const int32_t n = std::min<int32_t>(count, 2 * kMdfMaxData);
    const int32_t st = source.read_halfwords(sink.data(), n);
    if (st < 0) return st;
    count -= n;
  }
  return 0;
}

// End of file inside a record is a damaged file, not the end of the records.
int32_t inside_record(int32_t st) { return st == kMdfEndOfFile ? kMdfTruncated : st; }

// Drops the characters of code 127 and above from the first `length` characters of a
// text record and packs the rest again: count becomes the words used, the last one
// blank-filled, the words after it zero.
void repack_text(std::span<int32_t, kMdfMaxData> data, int32_t length, int32_t& count) {
  std::array<char, 4 * kMdfMaxData> chars;
  std::memcpy(chars.data(), data.data(), chars.size());
  int32_t kept = 0;
  for (int32_t j = 0; j < length; ++j)
    if (static_cast<unsigned char>(chars[j]) < 127) chars[kept++] = chars[j];
  count = (kept + 3) / 4;
  for (int32_t j = kept; j < 4 * count; ++j) chars[j] = ' ';
  for (size_t j = static_cast<size_t>(4 * count); j < chars.size(); ++j) chars[j] = '\0';
  std::memcpy(data.data(), chars.data(), chars.size());
}

}  // namespace

void redmdf(MdfWordSource& source, int32_t& count, int32_t& type, int32_t& index,
            std::span<int32_t, kMdfMaxData> data, int32_t& status) {
  std::fill(data.begin(), data.end(), 0);
  int32_t first = 0;
  // Bytes short of a word after the last record are a damaged file, not the end of the
  // records.
  int32_t st = source.read_record_start(first);
  if (st < 0) { status = st; return; }

  const bool halfwords = first > kMaxRecordWords;
  int32_t n = 0;
  if (!halfwords) {
    int32_t head[2] = {0, 0};
    n = first;
    // A record shorter than its own header cannot be passed over: the file is damaged.
    if (n < 3) { status = kMdfBadFormat; return; }
    st = source.read_words(head, 2);
    if (st < 0) { status = inside_record(st); return; }
    type = head[0];
    index = head[1];
  } else {
    // Little-endian host: the low halfword is N, the high one the type.
    const uint32_t u = static_cast<uint32_t>(first);
    n = static_cast<int32_t>(u & 0xFFFFu);
    type = static_cast<int32_t>(u >> 16);
    if (n < 3 || n > kMaxRecordWords) { status = kMdfBadFormat; return; }
    int16_t h = 0;
    st = source.read_halfwords(&h, 1);
    if (st < 0) { status = inside_record(st); return; }
    index = h;
  }
  count = n - 3;
  if (type < 1 || type > 6 || !index_accepted(type, index) || count < 1) {
    st = halfwords ? skip_halfwords(source, count) : skip_words(source, count);
    status = st < 0 ? inside_record(st) : kMdfInvalidRecord;
    count = 0;
    return;
  }

  int32_t text_length = 0;  // characters of a text record
  if (!halfwords) {
    const int32_t kept = std::min(count, kMdfMaxData);
    st = source.read_words(data.data(), kept);
    if (st >= 0) st = skip_words(source, count - kept);
    if (st < 0) { status = inside_record(st); return; }
    count = kept;
    text_length = 4 * kept;
  } else {
    std::array<int16_t, 2 * kMdfMaxData> halves{};
    const int32_t kept = std::min(count, 2 * kMdfMaxData);
    st = source.read_halfwords(halves.data(), kept);
    if (st >= 0) st = skip_halfwords(source, count - kept);
    if (st < 0) { status = inside_record(st); return; }
    switch (type) {
      case 1:
        data[0] = halves[0];
        count = 1;
        break;
      case 2:
      case 5:
        std::memcpy(data.data(), halves.data(), 8);  // the four halfwords of the double
        count = 2;
        break;
      case 4:
        std::memcpy(data.data(), halves.data(), 2);
        count = 1;
        text_length = 2;
        break;
      default: {  // texts: two characters a halfword, trailing zero halfwords dropped
        int32_t used = kept;
        while (used > 1 && halves[used - 1] == 0) --used;
        std::memcpy(data.data(), halves.data(), static_cast<size_t>(2 * used));
        count = (2 * used + 3) / 4;
        text_length = 2 * used;
        break;
      }
    }
  }
  if (type == 3 || type == 4 || type == 6) repack_text(data, text_length, count);
  if ((type == 2 || type == 5) && !real_accepted(data.data())) {
    status = kMdfInvalidRecord;
    count = 0;
    return;
  }
  status = 0;
}

// ---------------------------------------------------------------------------------------
// MDFA lines.

namespace {

constexpr int32_t kMaxIndexDigits = 9;

struct LineParts {
  int32_t end = 0;     // characters of the text that count (the length, within the text)
  int32_t comma = -1;  // 0-based position of the first comma, -1 when there is none
};

// The index: the characters after the letter up to the first comma or the end of the
// text. Trailing blanks (the padding of a line without a comma) are not part of it; any
// other character that is not a digit, or more than 9 digits, makes the line invalid.
bool parse_index(std::string_view text, int32_t length, int32_t& index, LineParts& parts) {
  parts.end = std::min<int32_t>(length, static_cast<int32_t>(text.size()));
  for (int32_t j = 1; j < parts.end; ++j)
    if (text[j] == ',') { parts.comma = j; break; }
  int32_t stop = parts.comma >= 0 ? parts.comma : parts.end;
  while (stop > 1 && text[stop - 1] == ' ') --stop;
  if (stop - 1 > kMaxIndexDigits) return false;
  int32_t value = 0;
  for (int32_t j = 1; j < stop; ++j) {
    if (text[j] < '0' || text[j] > '9') return false;
    value = value * 10 + (text[j] - '0');
  }
  index = value;
  return true;
}

std::string_view value_of(std::string_view text, const LineParts& p) {
  if (p.comma < 0) return {};
  return text.substr(static_cast<size_t>(p.comma + 1), static_cast<size_t>(p.end - p.comma - 1));
}

}  // namespace

int32_t getint(std::string_view text, int32_t length, int32_t& index,
               std::span<int32_t, kMdfMaxData> data, int32_t& words) {
  LineParts p;
  if (!parse_index(text, length, index, p)) return 1;
  // Accumulated wide and held at the largest 32-bit magnitude of its sign, so that the
  // smallest integer, -2147483648, reads back as itself.
  int64_t value = 0;
  bool negative = false;
  for (char c : value_of(text, p)) {
    if (c >= '0' && c <= '9') value = std::min<int64_t>(value * 10 + (c - '0'), int64_t{INT32_MAX} + 1);
    else if (c == '-') negative = true;
  }
  data[0] = static_cast<int32_t>(negative ? -value : std::min<int64_t>(value, INT32_MAX));
  words = 1;
  return 0;
}

int32_t getrel(std::string_view text, int32_t length, int32_t& index,
               std::span<int32_t, kMdfMaxData> data, int32_t& words) {
  LineParts p;
  if (!parse_index(text, length, index, p)) return 1;
  double value = 0.0;
  double scale = 1.0;  // 10 to the power k of the k-th decimal
  bool point = false, negative = false;
  for (char c : value_of(text, p)) {
    if (c >= '0' && c <= '9') {
      if (!point) {
        value = value * 10.0 + (c - '0');
      } else {
        scale *= 10.0;
        value += (c - '0') / scale;
      }
    } else if (c == '.') {
      point = true;
    } else if (c == '-') {
      negative = true;
    }
  }
  if (negative) value = -value;
  std::memcpy(data.data(), &value, sizeof value);
  words = 2;
  return 0;
}

int32_t getlgi(std::string_view text, int32_t length, int32_t& index,
               std::span<int32_t, kMdfMaxData> data, int32_t& words) {
  LineParts p;
  if (!parse_index(text, length, index, p)) return 1;
  std::string_view v = value_of(text, p).substr(0, 2);
  char letter = '\0';
  if (v.find_first_of("Ff") != std::string_view::npos) letter = 'F';
  else if (v.find_first_of("Tt") != std::string_view::npos) letter = 'T';
  data[0] = 0;
  std::memcpy(data.data(), &letter, 1);
  words = 1;
  return 0;
}

int32_t getchr(std::string_view text, int32_t length, int32_t& index,
               std::span<int32_t, kMdfMaxData> data, int32_t& words) {
  LineParts p;
  if (!parse_index(text, length, index, p)) return 1;
  words = 0;
  if (p.comma < 0) return 0;
  std::array<char, 4 * kMdfMaxData> chars{};
  std::string_view v = value_of(text, p);
  if (v.empty()) v = "  ";
  const size_t n = std::min(v.size(), chars.size());
  std::memcpy(chars.data(), v.data(), n);
  words = static_cast<int32_t>((n + 3) / 4);
  std::memcpy(data.data(), chars.data(), chars.size());
  return 0;
}

// ---------------------------------------------------------------------------------------
// MDFA to MDF.

namespace {

// Drops the characters of code 127 and above; the new length.
int32_t drop_high(char* text, int32_t length) {
  int32_t kept = 0;
  for (int32_t j = 0; j < length; ++j)
    if (static_cast<unsigned char>(text[j]) < 127) text[kept++] = text[j];
  return kept;
}

void report_invalid(std::string_view padded_line) {
  con::write_line(" INVLAID RECORD FORMAT IN MDF FILE");
  std::string msg = " RECORD ";
  msg += padded_line;
  msg += " WILL BE IGNORED";
  con::write_line(msg);
}

// The line that a message about the text is about: its number and the file.
void report_where(int32_t line_number, std::string_view name) {
  std::string msg = " LINE " + std::to_string(line_number);
  if (!name.empty()) {
    msg += " OF ";
    msg += name;
  }
  con::write_line(msg);
}

}  // namespace

int32_t mdfa_convert(MdfaLineSource& lines, MdfRecordSink& records, std::string_view name) {
  // The line with room for a continuation appended to it.
  std::array<char, 2 * kMdfMaxLine> line;
  std::array<int32_t, 3 + kMdfMaxData> record;
  int32_t version = 0;
  int32_t lines_read = 0;
  for (;;) {
    int32_t length = 0;
    int32_t st = lines.read_line(std::span<char>(line.data(), kMdfMaxLine), length);
    if (st == kMdfEndOfFile) return 0;
    const int32_t line_number = ++lines_read;
    if (st < 0) {
      poster(st);
      report_where(line_number, name);
      return st;
    }
    length = drop_high(line.data(), std::clamp<int32_t>(length, 0, kMdfMaxLine));
    const char letter = length > 0 ? line[0] : ' ';

    if ((letter == 'C' || letter == 'H') && line[length - 1] == ',') {
      int32_t more = 0;
      st = lines.read_line(std::span<char>(line.data() + length, kMdfMaxLine), more);
      // At the end of the text there is nothing to continue with: the line is taken as it
      // stands, its comma part of the text.
      if (st == kMdfEndOfFile) {
        more = 0;
      } else {
        ++lines_read;
        if (st < 0) {
          poster(st);
          report_where(lines_read, name);
          return st;
        }
      }
      more = drop_high(line.data() + length, std::clamp<int32_t>(more, 0, kMdfMaxLine));
      length = std::min(length + more, kMdfMaxLine);
    }
    // The parsers see the line blank-padded to a multiple of 4 characters.
    const int32_t padded = std::min((length + 3) / 4 * 4, kMdfMaxLine);
    std::fill(line.begin() + length, line.begin() + kMdfMaxLine, ' ');
    std::string_view text(line.data(), static_cast<size_t>(padded));

    std::span<int32_t, kMdfMaxData> data(record.data() + 3, kMdfMaxData);
    std::fill(record.begin(), record.end(), 0);
    int32_t type = 0, index = 0, words = 0, bad = 0;
    switch (letter) {
      case 'I': type = 1; bad = getint(text, padded, index, data, words); break;
      case 'R': type = 2; bad = getrel(text, padded, index, data, words); break;
      case 'M': type = 5; bad = getrel(text, padded, index, data, words); break;
      case 'L': type = 4; bad = getlgi(text, padded, index, data, words); break;
      case 'C':
      case 'H':
        bad = getchr(text, padded, index, data, words);
        type = 3;
        if (letter == 'H') {
          type = 6;
        } else if (index > 1107 && version < 1300) {
          type = 6;
          index -= 1107;
        }
        break;
      default: {
        const std::string_view seen(line.data(), static_cast<size_t>(length));
        const size_t first = seen.find_first_not_of(' ');
        if (first == std::string_view::npos || static_cast<unsigned char>(seen[first]) < 32) continue;
        bad = 1;
        break;
      }
    }
    if (bad != 0) {
      report_invalid(std::string_view(line.data(), kMdfMaxLine));
      report_where(line_number, name);
      continue;
    }
    if (type == 1 && index == 8005) version = data[0];
    if (words == 0) {
      con::write_line(" ZERO LENGTH DATA OUTPUT");
      report_where(line_number, name);
    }
    record[0] = words + 3;
    record[1] = type;
    record[2] = index;
    st = records.write_words(record.data(), words + 3);
    if (st < 0) {
      poster(st);
      report_where(line_number, name);
      return st;
    }
  }
}
