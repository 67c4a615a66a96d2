// The ISO 4343 CL card reader: cards, tokens, statements and their records.
#include "post/run/iso_reader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "include/cl_record.h"
#include "include/machine_data.h"
#include "include/motion_state.h"
#include "include/run_state.h"
#include "post/run/arctl.h"
#include "post/run/cl_input.h"
#include "post/run/cl_vocabulary.h"
#include "syss/console/console.h"
#include "syss/shar/text_helpers.h"
#include "syss/vn02/number_fields.h"
#include "syss/vn02/vectors.h"

namespace {

constexpr double kNotGiven = -939.0;  // a tool-table value that was not given

// Tool-table columns of isorel.tool_values.
enum ToolColumn { kManual = 0, kLength = 1, kOffset = 2, kSetoolX = 3, kSetoolY = 4 };

// The MOVARC work area (isorel.movarc): positions of its fields.
enum MovarcField {
  kStart = 0,         // 0..5 start point (output units) and tool axis
  kEndRead = 6,       // 6..8 end point as written on the card; 9..11 its unit tool axis
  kCentre = 12,       // 12..14 centre in output units
  kAxis = 15,         // 15..17 unit axis of the arc as given
  kRadius = 18,       // 18 radius in the plane of the arc
  kFrame = 19,        // 19..27 frame, rows
  kTranspose = 28,    // 28..36 its transpose
  kStartF = 37,       // 37..39 start in the frame
  kCentreF = 40,      // 40..42 centre in the frame
  kEndF = 43,         // 43..45 end in the frame
  kFirstStep = 46,    // 46 angle of the first chord point
  kLaterStep = 47,    // 47 step of every later chord point
  kAccumulated = 48,  // 48 angle of the last chord point written
  kTotal = 49,        // 49 angle from start to end
  kDrop = 50,         // 50 axial coordinate of the start minus that of the end
  kFactor = 51,       // 51 length factor the chords were worked out with
};
static_assert(kFactor < 64);

// Changes of the MOVARC work area (isorel.movarc): movarc, which alone works in it, putting
// back a statement and the reset of the reader each count one, so that a look-ahead note
// need not copy an area that is as a note of the same count holds it.
uint64_t movarc_version = 1;

static_assert(sizeof isostm.number_text == kIsoCardWidth + 1);

constexpr char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

constexpr int32_t character_class(char raw) {
  const unsigned char c = static_cast<unsigned char>(upper(raw));
  if (c >= 'A' && c <= 'Z') return 2;
  if (c >= '0' && c <= '9') return 3;
  switch (c) {
    case ',': return 4;
    case '/': return 5;
    case '=': return 6;
    case '.': return 7;
    case '+': case '-': return 8;
    case ' ': return 9;
    case '$': return 10;
    case '!': return 11;
    case ':': case '@': return 12;
    default: return 1;
  }
}

// The character class of every byte (as character_class gives it) and the class 11 of the
// end of the card, so that a token is scanned a field at a time: the run of the columns of
// its classes found in one tight loop over the card.
constexpr auto kClassOf = [] {
  std::array<int8_t, 256> t{};
  for (int c = 0; c < 256; ++c) t[static_cast<size_t>(c)] = static_cast<int8_t>(character_class(static_cast<char>(c)));
  return t;
}();

// The value of a number's digits taken as one integer (whole, of digits digits, fraction of
// them after the point), where it comes out exact; false where it may not. An integer up to
// 2^53 and a power of ten up to 10^22 are exact doubles, and their quotient is rounded once,
// to the double nearest the number: the value from_chars gives.
inline bool exact_value(uint64_t whole, int32_t digits, int32_t fraction, double& v) {
  if (digits > 19 || whole > (uint64_t{1} << 53) || fraction >= static_cast<int32_t>(std::size(kExactPowersOfTen)))
    return false;
  v = static_cast<double>(whole) / kExactPowersOfTen[fraction];
  return true;
}

// The value of the digits of a number's text (no sign), converted in full, or false.
bool convert_digits(const char* first, const char* last, double& value) {
  auto r = std::from_chars(first, last, value, std::chars_format::fixed);
  // from_chars takes "5." and ".5" in fixed form; anything it refuses is not a number.
  return r.ec == std::errc() && r.ptr == last;
}

}  // namespace

bool iso_number_value(const char* text, int32_t length, double& value) {
  int32_t i = 0;
  bool negative = false;
  if (i < length && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // The digits as one integer (exact while there are at most 19 of them) and where the
  // point is.
  int32_t digits = 0, point = -1;
  uint64_t whole = 0;
  for (int32_t k = i; k < length; ++k) {
    const uint32_t d = static_cast<uint32_t>(static_cast<unsigned char>(text[k])) - '0';
    if (d <= 9) {
      whole = whole * 10 + d;
      ++digits;
    } else if (text[k] == '.' && point < 0) {
      point = k;
    } else {
      return false;  // another character, or a second point
    }
  }
  if (digits == 0) return false;
  const int32_t fraction = point < 0 ? 0 : length - 1 - point;  // the digits after the point
  double v = 0.0;
  if (exact_value(whole, digits, fraction, v)) {
#ifdef VNRX_CHECK_TRACKING
    double full = 0.0;
    if (!convert_digits(text + i, text + length, full) || std::memcmp(&full, &v, sizeof v) != 0) {
      std::fprintf(stderr, "ISO reader: the quick value %.17g of \"%.*s\" is not from_chars's %.17g\n", v,
                   static_cast<int>(length), text, full);
      std::abort();
    }
#endif
  } else if (!convert_digits(text + i, text + length, v)) {
    return false;
  }
  value = negative ? -v : v;
  return true;
}

namespace {

// A number's text on the card from column p on: an optional sign, then the digits and points
// that follow (up to column 80); where it ends, and whether it is a number and its value (0.0
// where not), as iso_number_value gives them for that text. The text is scanned once: its
// digits make the value as they are passed.
struct CardNumber {
  int32_t end;
  bool number;
  double value;
};
// The scan of scan_number; bounded false for a text known to end before column 80 (a blank
// in the sequence columns, which a number never passes, ends it).
template <bool bounded>
inline CardNumber scan_number_from(const char* card, int32_t p) {
  const int32_t start = p;
  bool negative = false;
  if ((!bounded || p < kIsoCardWidth) && (card[p] == '+' || card[p] == '-')) negative = card[p++] == '-';
  // The digits and points, counted apart; the digits are the rest of the run.
  const int32_t first = p;
  int32_t points = 0, point = -1;
  uint64_t whole = 0;
  for (; !bounded || p < kIsoCardWidth; ++p) {
    const char c = card[p];
    const uint32_t d = static_cast<uint32_t>(static_cast<unsigned char>(c)) - '0';
    if (d <= 9) {
      whole = whole * 10 + d;
      continue;
    }
    if (c != '.') break;
    ++points;
    point = p;
  }
  const int32_t digits = p - first - points;
  CardNumber r{p, false, 0.0};
  if (digits == 0 || points > 1) return r;
  const int32_t fraction = point < 0 ? 0 : p - 1 - point;
  double v;
  if (exact_value(whole, digits, fraction, v)) {
    r.number = true;
    r.value = negative ? -v : v;
  } else {
    r.number = iso_number_value(card + start, p - start, r.value);
  }
  return r;
}

CardNumber scan_number(int32_t p) {
  const char* card = isoint.card;
  const CardNumber r = scan_number_from<true>(card, p);
#ifdef VNRX_CHECK_TRACKING
  const int32_t start = p;
  p = r.end;
  double full = 0.0;
  const bool number = iso_number_value(card + start, p - start, full);
  if (!number) full = 0.0;
  // The text as the character classes run: a sign, digit or point first, then digits and
  // points.
  int32_t end = start;
  if (end < kIsoCardWidth && (kClassOf[static_cast<unsigned char>(card[end])] == 3 ||
                              kClassOf[static_cast<unsigned char>(card[end])] == 7 ||
                              kClassOf[static_cast<unsigned char>(card[end])] == 8))
    ++end;
  while (end < kIsoCardWidth && (kClassOf[static_cast<unsigned char>(card[end])] == 3 ||
                                 kClassOf[static_cast<unsigned char>(card[end])] == 7))
    ++end;
  if (end != p || number != r.number || std::memcmp(&full, &r.value, sizeof full) != 0) {
    std::fprintf(stderr, "ISO reader: the scanned number \"%.*s\" is not the number rule's\n",
                 static_cast<int>(p - start), card + start);
    std::abort();
  }
#endif
  return r;
}

void clear_card() { std::memset(isoint.card, ' ', sizeof isoint.card); }

// Copies n bytes (n of 0 or more) of a token's text: a short text in two fixed moves that
// overlap, the rest as memcpy does.
inline void copy_text(char* to, const char* from, int32_t n) {
  if (n >= 8 && n <= 16) {
    std::memcpy(to, from, 8);
    std::memcpy(to + n - 8, from + n - 8, 8);
  } else if (n >= 4 && n < 8) {
    std::memcpy(to, from, 4);
    std::memcpy(to + n - 4, from + n - 4, 4);
  } else {
    std::memcpy(to, from, static_cast<size_t>(n));
  }
}

// Reads one line into the card, padded with blanks (a longer line is cut at 80 columns).
// The line's first 80 places are blanked before the read, which writes only the line's
// characters (and at most a blank after them): they are the card.
void read_card(int32_t& status) {
  char line[kIsoLineRoom];
  std::memset(line, ' ', kIsoCardWidth);
  int32_t length = 0;
  iso_text_read_line(iclrdt.cl_channel, line, length, status);
  if (status < 0) {
    clear_card();
    return;
  }
  std::memcpy(isoint.card, line, kIsoCardWidth);
#ifdef VNRX_CHECK_TRACKING
  for (int32_t k = std::clamp(length, 0, kIsoCardWidth); k < kIsoCardWidth; ++k) {
    if (isoint.card[k] != ' ') {
      std::fprintf(stderr, "ISO reader: column %d past the line of %d characters is not blank\n",
                   static_cast<int>(k + 1), static_cast<int>(length));
      std::abort();
    }
  }
#endif
}

bool comment_card() { return isoint.card[0] == '$' && isoint.card[1] == '$'; }

void blank_sequence_columns() {
  std::memset(isoint.card + kIsoStatementColumns, ' ', kIsoCardWidth - kIsoStatementColumns);
}


bool item_is_word(const int32_t* record, int32_t item_count, int32_t k, int32_t code) {
  return k >= 1 && k <= item_count && record[4 + 2 * (k - 1)] == 0 && record[5 + 2 * (k - 1)] == code;
}

void put_word(int32_t* record, int32_t k, int32_t code) {
  record[4 + 2 * (k - 1)] = 0;
  record[5 + 2 * (k - 1)] = code;
}

void put_value(int32_t* record, int32_t k, double v) { std::memcpy(record + 4 + 2 * (k - 1), &v, sizeof v); }

// The words of a record that clearing it covers: all of them, or during isord those its
// caller asked for (every word the reader writes is below kIsoRecordWords).
int32_t record_clear_end = kClRecordWords;

// The body of isord.
void read_statement(int32_t* record, int32_t& item_count);

void clear_items(int32_t* record) { std::fill(record + 4, record + record_clear_end, 0); }

void begin_motion_record(int32_t* record, int32_t& item_count, int32_t sequence) {
  record[1] = sequence;
  record[2] = kRecordMotion;
  record[3] = 5;
  clear_items(record);
  item_count = 2;
}

// A number truncated to a 32-bit integer, held to its range.
int32_t to_int(double v) {
  if (!(v > -2147483648.0)) return INT32_MIN;
  if (!(v < 2147483647.0)) return INT32_MAX;
  return static_cast<int32_t>(std::trunc(v));
}

int32_t find_tool(int32_t number) {
  for (int32_t k = 0; k < std::min(isoint.tool_count, 100); ++k)
    if (isoint.tool_numbers[k] == number) return k;
  return -1;
}

bool token_text_is(const char* word) {
  const size_t n = std::strlen(word);
  return isoint.token_length == static_cast<int32_t>(n) && std::memcmp(isoint.token_text, word, n) == 0;
}

// The next token, which must be a number: its value, or false.
bool next_number(double& value) {
  if (isoint.next_token_kind == kIsoTokEnd) return false;
  gettok();
  if (isoint.token_kind != kIsoTokNumber) return false;
  value = isorel.token_value;
  return true;
}

// The text of a text command as written on the card: from the first non-blank character
// after the word (or right after it when that is "/") to the last non-blank character of
// columns 1 to 72. skip is the number of non-blank characters of the word.
std::string_view card_text(int32_t skip) {
  const char* card = isoint.card;
  int32_t i = 0, seen = 0;
  while (i < kIsoStatementColumns && seen < skip) {
    if (card[i] != ' ') ++seen;
    ++i;
  }
  while (i < kIsoStatementColumns && card[i] == ' ') ++i;
  if (i < kIsoStatementColumns && card[i] == '/') ++i;
  int32_t end = kIsoStatementColumns;
  while (end > i && card[end - 1] == ' ') --end;
  return std::string_view(card + i, static_cast<size_t>(std::max(end - i, 0)));
}

// The text in 11 items of 6 characters, each followed by 2 blanks: the 66 characters of a
// text record as the binary CL file holds them, the text from the first item on.
void put_text(int32_t* record, std::string_view text) {
  char padded[66];
  std::memset(padded, ' ', sizeof padded);
  std::memcpy(padded, text.data(), std::min<size_t>(text.size(), sizeof padded));
  char* bytes = reinterpret_cast<char*>(record + 4);
  for (int k = 0; k < 11; ++k) {
    std::memcpy(bytes + 8 * k, padded + 6 * k, 6);
    bytes[8 * k + 6] = ' ';
    bytes[8 * k + 7] = ' ';
  }
}

bool equals_upper(std::string_view text, const char* word) {
  const size_t n = std::strlen(word);
  if (text.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (upper(text[i]) != word[i]) return false;
  return true;
}

void read_failure(int32_t status) {
  con::write_line("FILE READ ERROR ");
  con::write_line("RECORD WILL BE SET TO A FINI ");
  poster(status);
}

// One word of a post command (the general rule, step 6), with the rewrites of the
// statement. status -1 ends the statement.
void general_word(int32_t code, int32_t* record, int32_t& item_count, int32_t& status, bool& negate_next) {
  const int32_t sc = isoint.statement_code;
  const bool metric = L(415) != 0;
  auto add = [&](int32_t word) {
    if (status == 0 && upvpo(2, word, 0.0, record, item_count) != 0) status = -1;
  };
  if (code == 0) { add(clw::kUnknown); return; }
  if (sc == clw::kCutcom && code == clw::kRadius) return;
  if (sc == clw::kDelay && code == clw::kDwell) return;
  if (sc == clw::kSpindl && code == 319) { add(metric ? clw::kSmm : clw::kSfm); return; }
  if ((sc == clw::kFedrat || sc == clw::kCycle) && code == clw::kPermin) { add(metric ? clw::kMmpm : clw::kIpm); return; }
  if ((sc == clw::kFedrat || sc == clw::kCycle) && code == clw::kPerrev) { add(metric ? clw::kMmpr : clw::kIpr); return; }
  if (sc == clw::kThread && code == clw::kPerrev) { add(clw::kTpi); return; }
  if (sc == clw::kCycle) {
    switch (code) {
      case clw::kBoreCard: add(clw::kBore); add(clw::kDrag); return;
      case clw::kBrkchp: case clw::kCsink: case clw::kDeep: add(clw::kDrill); add(code); return;
      case clw::kOrient: {
        if (!item_is_word(record, item_count, 1, clw::kBore)) { add(clw::kOrient); return; }
        // NODRAG takes the place of DRAG, or goes in after the cutting words, and the
        // orientation angle that follows on the card goes in right after it.
        int32_t at = 0;
        if (item_is_word(record, item_count, 2, clw::kDrag)) {
          put_word(record, 2, clw::kNodrag);
          at = 2;
        } else {
          at = std::min(2, item_count);
          if (shvpo(2, clw::kNodrag, 0.0, record, item_count, at) != 0) { status = -1; return; }
          at += 1;
        }
        double v = 0.0;
        if (!next_number(v)) { status = -1; return; }
        if (shvpo(3, 0, v, record, item_count, at) != 0) status = -1;
        return;
      }
      case clw::kManual:
        if (item_is_word(record, item_count, 1, clw::kBore) && item_is_word(record, item_count, 2, clw::kDrag))
          put_word(record, 2, clw::kManual);
        else
          add(clw::kManual);
        return;
      case clw::kIncr: add(clw::kStep); return;
      case clw::kRev: add(clw::kDwell); add(clw::kRev); return;
      case clw::kRapout: lcycdt.rapout = 1; return;
      case clw::kNorevr: lcycdt.norevr = 1; return;
      case clw::kRapto:
        if (lcycdt.iso_clearance == 0) {
          add(clw::kRapto);
          lcycdt.iso_clearance = 1;
        } else {
          double v = 0.0;
          if (!next_number(v)) { status = -1; return; }
          rcycdt.iso_clearance = v;
          lcycdt.second_clearance = 1;
        }
        return;
      default: break;
    }
  }
  add(code);
  if (code == clw::kDepth) negate_next = true;
}

// The general rule over the rest of the statement; have_token: the current token is the
// first one to take.
void general_tokens(bool have_token, int32_t* record, int32_t& item_count, int32_t& status) {
  bool negate_next = false;
  while (status == 0) {
    if (!have_token) {
      if (isoint.next_token_kind == kIsoTokEnd) break;
      gettok();
    }
    have_token = false;
    const int32_t kind = isoint.token_kind;
    if (kind == kIsoTokEnd) break;
    if (kind == kIsoTokNumber) {
      double v = isorel.token_value;
      if (negate_next) v = -v;
      negate_next = false;
      if (upvpo(3, 0, v, record, item_count) != 0) status = -1;
    } else if (kind == kIsoTokWord) {
      general_word(isoint.word_code, record, item_count, status, negate_next);
    } else {
      status = -1;
    }
  }
}

void turret(int32_t* record, int32_t& item_count, int32_t& status) {
  gettok();
  if (isoint.token_kind != kIsoTokNumber) { general_tokens(true, record, item_count, status); return; }
  const int32_t n = to_int(isorel.token_value);
  double offset = kNotGiven, x = kNotGiven, y = kNotGiven;
  const int32_t k = find_tool(n);
  if (k >= 0) {
    offset = isorel.tool_values[k][kOffset];
    x = isorel.tool_values[k][kSetoolX];
    y = isorel.tool_values[k][kSetoolY];
  }
  double v[3];
  int32_t given = 0;
  while (isoint.next_token_kind != kIsoTokEnd) {
    gettok();
    if (isoint.token_kind == kIsoTokInvalid) { status = -1; break; }
    if (isoint.token_kind != kIsoTokNumber) break;
    if (given < 3) v[given] = isorel.token_value;
    ++given;  // numbers past the third are read and ignored
  }
  if (given == 1) offset = v[0];
  if (given == 2) { x = v[0]; y = v[1]; }
  if (given >= 3) { offset = v[0]; x = v[1]; y = v[2]; }
  int32_t s = upvpo(2, clw::kFace, 0.0, record, item_count);
  s |= upvpo(3, 0, static_cast<double>(n), record, item_count);
  if (offset != kNotGiven) { s |= upvpo(2, clw::kAdjust, 0.0, record, item_count); s |= upvpo(3, 0, offset, record, item_count); }
  if (x != kNotGiven) { s |= upvpo(2, clw::kXoff, 0.0, record, item_count); s |= upvpo(3, 0, x, record, item_count); }
  if (y != kNotGiven) { s |= upvpo(2, clw::kYoff, 0.0, record, item_count); s |= upvpo(3, 0, y, record, item_count); }
  if (s != 0) status = -1;
}

void toolno(int32_t& status) {
  gettok();
  if (isoint.token_kind != kIsoTokNumber) { status = -1; return; }
  const int32_t n = to_int(isorel.token_value);
  int32_t k = find_tool(n);
  if (k < 0) {
    if (isoint.tool_count >= 100) { status = -1; return; }
    k = isoint.tool_count++;
    isoint.tool_numbers[k] = n;
    std::fill(std::begin(isorel.tool_values[k]), std::end(isorel.tool_values[k]), kNotGiven);
  }
  double* tool = isorel.tool_values[k];
  while (isoint.next_token_kind != kIsoTokEnd) {
    gettok();
    if (isoint.token_kind == kIsoTokInvalid) { status = -1; return; }
    if (isoint.token_kind != kIsoTokWord) continue;
    if (token_text_is("MANUAL")) {
      tool[kManual] = 1.0;
    } else if (token_text_is("LENGTH") || token_text_is("OSETNO")) {
      const int32_t column = token_text_is("LENGTH") ? kLength : kOffset;
      double v = 0.0;
      if (!next_number(v)) { status = -1; return; }
      tool[column] = v;
    } else if (token_text_is("SETOOL")) {
      double a = 0.0, b = 0.0;
      if (!next_number(a) || !next_number(b)) { status = -1; return; }
      tool[kSetoolX] = a;
      tool[kSetoolY] = b;
    }
  }
  isoint.skip = 1;  // a TOOLNO statement gives no record
}

void load_tool(int32_t* record, int32_t& item_count, int32_t& status) {
  gettok();
  if (isoint.token_kind != kIsoTokWord || isoint.word_code != clw::kTool) {
    general_tokens(true, record, item_count, status);
    return;
  }
  double v = 0.0;
  if (upvpo(2, clw::kTool, 0.0, record, item_count) != 0 || !next_number(v)) { status = -1; return; }
  int32_t s = upvpo(3, 0, v, record, item_count);
  const int32_t k = find_tool(to_int(v));
  if (k >= 0) {
    const double* tool = isorel.tool_values[k];
    if (tool[kLength] != kNotGiven) { s |= upvpo(2, clw::kZoff, 0.0, record, item_count); s |= upvpo(3, 0, tool[kLength], record, item_count); }
    if (tool[kManual] != kNotGiven) s |= upvpo(2, clw::kManual, 0.0, record, item_count);
    if (tool[kOffset] != kNotGiven) { s |= upvpo(2, clw::kAdjust, 0.0, record, item_count); s |= upvpo(3, 0, tool[kOffset], record, item_count); }
  }
  if (s != 0) { status = -1; return; }
  general_tokens(false, record, item_count, status);
}

// Reads the first card of a statement (or takes the card MOVARC left); false on a read
// failure.
bool first_card(int32_t& status) {
  if (isostm.card_pending) {
    isostm.card_pending = false;
    isoint.statement_sequence = isostm.pending_sequence;
    isoint.scan_position = 0;
    status = 0;
    return true;
  }
  nxtiso(1, status, isoint.statement_sequence);
  return status >= 0;
}

// Passes over what is left of a finished statement (after a bad token, a cut, or values
// past the last one taken), continuation cards included, so that none of it is read as a
// statement of its own. Each scan moves on by a character or a card, so this ends.
void finish_statement() {
  if (isostm.card_pending || isostm.text_statement) return;
  if (isoint.token_kind == kIsoTokEnd) return;
  if (isoint.token_kind != kIsoTokInvalid && isoint.next_token_kind == kIsoTokEnd) return;
  do {
    nxttok(1);
  } while (isoint.token_kind != kIsoTokEnd);
}

}  // namespace

void iso_reader_reset() {
  ++movarc_version;
  iso_forget_statements();
  isostm.card_pending = false;
  isostm.pending_sequence = 0;
  isostm.text_statement = false;
  const int32_t file_type = isoint.cl_file_type;
  const double tolerance = isorel.chord_tolerance;
  isoint = isoint_area{};
  isorel = isorel_area{};
  isoint.cl_file_type = file_type;
  isoint.new_statement = 1;
  std::fill(std::begin(isoint.tool_numbers), std::end(isoint.tool_numbers), -1);
  for (auto& tool : isorel.tool_values) std::fill(std::begin(tool), std::end(tool), kNotGiven);
  isorel.zero_tolerance = chord::kZero;
  isorel.chord_tolerance = tolerance;
}

namespace {
// The sequence field: a number token in columns 73 to 80, else one above the last.
int32_t sequence_field(int32_t last) {
  int32_t i = kIsoStatementColumns;
  while (i < kIsoCardWidth && isoint.card[i] == ' ') ++i;
  const CardNumber field = scan_number(i);
  return field.number ? to_int(field.value) : last + 1;
}

// The sequence field as most cards have it, eight digits: their integer, which is the
// number's value (exact below 10^8) as to_int takes it. False for any other field.
bool eight_digit_sequence(int32_t& sequence) {
  uint64_t eight;
  std::memcpy(&eight, isoint.card + kIsoStatementColumns, sizeof eight);
  constexpr uint64_t kHigh = 0xF0F0F0F0F0F0F0F0ull, kZeros = 0x3030303030303030ull, kSix = 0x0606060606060606ull;
  // Every byte 0x30 to 0x39: its high half 3, and still 3 after adding 6 to it.
  if ((eight & kHigh) != kZeros || ((eight + kSix) & kHigh) != kZeros) return false;
  // The digits (the first in the lowest byte) joined by pairs, fours and the two fours.
  uint64_t v = eight - kZeros;
  v = v * 10 + (v >> 8);
  constexpr uint64_t kPairs = 0x000000FF000000FFull;
  constexpr uint64_t kFoursHigh = 100 + (1000000ull << 32), kFoursLow = 1 + (10000ull << 32);
  v = ((v & kPairs) * kFoursHigh + ((v >> 16) & kPairs) * kFoursLow) >> 32;
  sequence = static_cast<int32_t>(v);
  return true;
}
}  // namespace

void nxtiso(int32_t mode, int32_t& status, int32_t& sequence) {
  read_card(status);
  if (status < 0) return;
  if (mode == 1) {
    const int32_t last = sequence;
    if (!eight_digit_sequence(sequence)) {
      sequence = sequence_field(last);
    } else {
#ifdef VNRX_CHECK_TRACKING
      if (sequence_field(last) != sequence) {
        std::fprintf(stderr, "ISO reader: the eight-digit sequence %d is not the number rule's %d\n",
                     static_cast<int>(sequence), static_cast<int>(sequence_field(last)));
        std::abort();
      }
#endif
    }
    isoint.table_selector = 1;
  }
  blank_sequence_columns();
  isoint.scan_position = 0;
}

void nxtchr(int32_t& character_class_out, int32_t& character) {
  const int32_t p = isoint.scan_position;
  if (p < 0 || p >= kIsoCardWidth) {
    character_class_out = 11;
    character = ' ';
    return;
  }
  const char c = isoint.card[p];
  character_class_out = character_class(c);
  character = static_cast<unsigned char>(upper(c));
}

namespace {
int32_t class_at(int32_t p) {
  return p < 0 || p >= kIsoCardWidth ? 11 : kClassOf[static_cast<unsigned char>(isoint.card[p])];
}
// The first column from p on (p within the card) whose class is not one of the two given.
int32_t run_end(int32_t p, int32_t a, int32_t b) {
  while (p < kIsoCardWidth) {
    const int32_t c = kClassOf[static_cast<unsigned char>(isoint.card[p])];
    if (c != a && c != b) break;
    ++p;
  }
  return p;
}
// The first column from p on (p within the card) that is not a blank: eight columns at a
// time over the blanks that fill the rest of a card.
int32_t blank_run_end(int32_t p) {
  constexpr uint64_t kEightBlanks = 0x2020202020202020ull;
  while (p + 8 <= kIsoCardWidth) {
    uint64_t eight;
    std::memcpy(&eight, isoint.card + p, sizeof eight);
    if (eight != kEightBlanks) break;
    p += 8;
  }
  if (p + 8 > kIsoCardWidth && p < kIsoCardWidth) {
    // Fewer than eight columns left: blank when the card's last eight are.
    uint64_t last;
    std::memcpy(&last, isoint.card + kIsoCardWidth - 8, sizeof last);
    if (last == kEightBlanks) return kIsoCardWidth;
  }
  return run_end(p, 9, 9);
}
}  // namespace

void nxttok(int32_t which) {
  int32_t kind = kIsoTokInvalid;
  int32_t start = 0;
  for (;;) {
    const int32_t cls = class_at(isoint.scan_position);
    start = isoint.scan_position;
    if (cls == 9) {
      isoint.scan_position = blank_run_end(start);
      continue;
    }
    if (cls == 2) {
      // A word: letters and digits, at most six of them.
      const int32_t end = std::min(run_end(start, 2, 3), start + 6);
      const int32_t n = end - start;
      isoint.scan_position = end;
      kind = kIsoTokWord;
      if (which == 1) {
        std::memset(isoint.token_text, ' ', sizeof isoint.token_text);
        for (int32_t k = 0; k < n; ++k) isoint.token_text[k] = upper(isoint.card[start + k]);
        isoint.token_length = n;
      }
    } else if (cls == 3 || cls == 7 || cls == 8) {
      // A number: its first character, then digits and points (none of them a letter).
      const CardNumber number = scan_number(start);
      const int32_t end = number.end;
      const int32_t n = end - start;
      std::memcpy(isostm.number_text, isoint.card + start, static_cast<size_t>(n));
      isoint.scan_position = end;
      kind = number.number ? kIsoTokNumber : kIsoTokInvalid;
      if (which == 1) {
        isostm.number_value = number.value;
        std::memset(isoint.token_text, ' ', sizeof isoint.token_text);
        std::memcpy(isoint.token_text, isostm.number_text, static_cast<size_t>(std::min<int32_t>(n, sizeof isoint.token_text)));
        isoint.token_length = n;
      }
    } else if (cls == 4 || cls == 5 || cls == 6) {
      kind = cls;  // ",", "/", "=" are kinds 4, 5, 6
      ++isoint.scan_position;
    } else if (cls == 10) {
      const int32_t p = isoint.scan_position;
      if (p + 1 < kIsoCardWidth && isoint.card[p + 1] == '$') {
        if (p == 0) isoint.skip = 1;  // "$$" in columns 1 and 2: a comment card
        isoint.scan_position = kIsoCardWidth;
        kind = kIsoTokEnd;
      } else {
        // Continuation: the statement goes on at column 1 of the next card. A comment card
        // in between is passed over.
        int32_t status = 0, unused = 0;
        do {
          nxtiso(0, status, unused);
        } while (status >= 0 && comment_card());
        if (status < 0) {
          isoint.scan_position = kIsoCardWidth;
          kind = kIsoTokInvalid;
        } else {
          continue;
        }
      }
    } else if (cls == 11) {
      kind = kIsoTokEnd;
    } else {
      ++isoint.scan_position;
      kind = kIsoTokInvalid;
    }
    break;
  }
  if (which == 1) {
    isoint.token_kind = kind;
  } else {
    isoint.next_token_kind = kind;
    // A word or number seen ahead is read again as the next current token.
    if (kind == kIsoTokWord || kind == kIsoTokNumber) isoint.scan_position = start;
  }
}

void intcod() {
  const std::string_view word(isoint.token_text, static_cast<size_t>(std::clamp(isoint.token_length, 0, 6)));
  isoint.word_code = isoint.table_selector == 1 ? cl_major_code(word) : cl_minor_code(word);
}

void gettok() {
  nxttok(1);
  const int32_t kind = isoint.token_kind;
  if (kind == kIsoTokEnd || kind == kIsoTokInvalid) {
    if (kind == kIsoTokEnd) isoint.next_token_kind = kIsoTokEnd;
    return;
  }
  bool major = false;
  if (kind == kIsoTokWord) {
    major = isoint.table_selector == 1;
    intcod();
    isoint.table_selector = 2;
  } else if (kind == kIsoTokNumber) {
    isorel.token_value = isostm.number_value;
  } else {
    isoint.token_kind = kIsoTokInvalid;  // a lone delimiter
    return;
  }
  // After the word of a text command the rest of the card is text: it is not scanned, so
  // that a character the tokens do not allow cannot spoil the statement.
  if (kind == kIsoTokWord && major && clw::text_command(isoint.word_code)) {
    isoint.next_token_kind = kIsoTokSlash;
    return;
  }
  nxttok(2);
  if (isoint.next_token_kind == kIsoTokInvalid) isoint.token_kind = kIsoTokInvalid;
}

int32_t upvpo(int32_t kind, int32_t word, double value, int32_t* record, int32_t& item_count) {
  if (item_count < 0 || item_count >= kIsoMaxItems) return -1;
  const int32_t k = item_count + 1;
  if (kind == 3)
    put_value(record, k, value);
  else
    put_word(record, k, word);
  item_count = k;
  isoint.item_pointer = 5 + 2 * item_count;
  return 0;
}

int32_t shvpo(int32_t kind, int32_t word, double value, int32_t* record, int32_t& item_count, int32_t position) {
  if (item_count < 0 || item_count >= kIsoMaxItems) return -1;
  const int32_t at = std::clamp(position, 0, item_count);
  // Items at..count-1 (0-based) move back by one.
  std::memmove(record + 4 + 2 * (at + 1), record + 4 + 2 * at, sizeof(int32_t) * 2 * static_cast<size_t>(item_count - at));
  if (kind == 3)
    put_value(record, at + 1, value);
  else
    put_word(record, at + 1, word);
  ++item_count;
  isoint.item_pointer = 5 + 2 * item_count;
  return 0;
}

namespace {
// The layout of the points a motion statement of n values gives: six values are a point with
// its tool axis. A statement without values leaves the values per point as they are, so that
// the motion processor never steps through points of no values.
void set_point_layout(int32_t n) {
  if (n == 6) {
    L(587) = 1;
    lmtdat.multi_axis = 1;
  }
  if (n > 0) imtdat.reals_per_point = n;
}
}  // namespace

void gotosb(int32_t* record, int32_t& item_count, int32_t& status) {
  status = 0;
  int32_t n = 0;
  while (isoint.next_token_kind != kIsoTokEnd && item_count < 9) {
    gettok();
    if (isoint.token_kind != kIsoTokNumber) { status = -1; break; }
    upvpo(3, 0, isorel.token_value, record, item_count);
    ++n;
  }
  set_point_layout(n);
}

void pstwrd(int32_t* record, int32_t& item_count, int32_t& status) {
  status = 0;
  const int32_t sc = isoint.statement_code;
  if (clw::text_command(sc)) {
    const std::string_view text = card_text(sc == clw::kMach ? 4 : 6);
    if (!(sc == clw::kDisply && (equals_upper(text, "ON") || equals_upper(text, "OFF")))) {
      isostm.text_statement = true;
      put_text(record, text);
      item_count = 11;  // the text items, as a binary text record holds them
      return;
    }
    // DISPLY/ON or OFF: the word after the "/" is read as a token.
    while (isoint.scan_position < kIsoStatementColumns && isoint.card[isoint.scan_position] == ' ')
      ++isoint.scan_position;
    if (isoint.scan_position < kIsoStatementColumns && isoint.card[isoint.scan_position] == '/')
      ++isoint.scan_position;
    nxttok(2);
  }
  if (sc == clw::kAuxfun || sc == clw::kPrefun) {
    gettok();
    const int32_t kind = isoint.token_kind;
    if (kind == kIsoTokWord) upvpo(2, clw::kUnknown, 0.0, record, item_count);
    else if (kind == kIsoTokNumber) upvpo(3, 0, isorel.token_value, record, item_count);
    else if (kind == kIsoTokInvalid) status = -1;
    const bool last = kind == kIsoTokEnd || kind == kIsoTokInvalid || isoint.next_token_kind == kIsoTokEnd;
    isoint.new_statement = last ? 1 : 0;
    return;
  }
  if (sc == clw::kTurret) { turret(record, item_count, status); return; }
  if (sc == clw::kToolno) { toolno(status); return; }
  if (sc == clw::kLoad) { load_tool(record, item_count, status); return; }
  general_tokens(false, record, item_count, status);
}

void movarc(int32_t* record, int32_t& item_count, int32_t& status) {
  status = 0;
  ++movarc_version;
  double* w = isorel.movarc;
  if (isoint.chord_counter == 0 && isoint.new_statement == 1) {
    // First call: the circle, then the end point and the chords.
    lmtdat.polar_mode = (I(1300) == 1 && I(1301) == 2 && I(1) == 1) ? 1 : 0;
    double a[7];
    for (double& v : a)
      if (!next_number(v)) { status = -1; return; }
    double axis[3] = {a[3], a[4], a[5]};
    if (lmtdat.polar_mode == 0) {
      // The axis in machine orientation, reversed: machine origin minus machine point.
      double m0[3], m1[3];
      iso_cnvxyz(rmtdat.retract, m0);
      iso_cnvxyz(axis, m1);
      vsub3(m0, m1, axis);
    }
    int32_t ok = 0;
    chord::untv3(axis, ok, rcircl.unit_axis);
    if (ok == 0) {
      // No circle can be made of a zero axis: the GOTO card that follows moves there.
      iclrdt.record_number = isoint.statement_sequence;
      iso_pp_error(33, 0);
      status = -1;
      return;
    }
    icircl.plane = 0;
    for (int k = 0; k < 3; ++k)
      if (std::fabs(rcircl.unit_axis[k]) >= 0.99995) icircl.plane = k + 1;
    if (icircl.plane != 0 && (I(7) == 0 || I(7) == icircl.plane) && L(470) != 0 && lmtdat.circles_suppressed == 0) {
      record[2] = kRecordCircle;
      record[3] = 2;
      clear_items(record);
      item_count = 0;
      for (int k = 0; k < 12; ++k) upvpo(3, 0, 0.0, record, item_count);
      put_word(record, 2, 4);
      put_word(record, 3, 9);
      // The axis turned back to the circle's sense (+ 0.0: a zero component stays +0).
      const double v[7] = {a[0], a[1], a[2], -a[3] + 0.0, -a[4] + 0.0, -a[5] + 0.0, a[6]};
      for (int k = 0; k < 7; ++k) put_value(record, 6 + k, v[k]);
      return;
    }
    // Chords. Lengths are worked out in output units: the start point of the motion state
    // already is, the centre and end point are multiplied here.
    const double factor = rclrdt.length_factor > 0.0 ? rclrdt.length_factor : 1.0;
    w[kFactor] = factor;
    std::copy(rmtdat.cl_point, rmtdat.cl_point + 6, w + kStart);
    for (int k = 0; k < 3; ++k) w[kCentre + k] = a[k] * factor;
    const double t = 0.9 * isorel.chord_tolerance;

    // The end point: the next card must be its GOTO.
    isoint.end_point_sequence = isoint.statement_sequence;
    int32_t read = 0;
    for (;;) {
      nxtiso(1, read, isoint.end_point_sequence);
      if (read < 0) {
        // The text ends inside the statement: a FINI, as at the start of a statement.
        read_failure(read);
        record[1] = isoint.statement_sequence;
        record[2] = kRecordFini;
        record[3] = 0;
        clear_items(record);
        item_count = 0;
        return;
      }
      isoint.skip = 0;
      gettok();
      if (isoint.skip != 0 || isoint.token_kind == kIsoTokEnd) { isoint.skip = 0; continue; }
      break;
    }
    // The next statement is numbered on from the end-point card.
    const int32_t statement_sequence = isoint.statement_sequence;
    isoint.statement_sequence = isoint.end_point_sequence;
    if (isoint.token_kind != kIsoTokWord || isoint.word_code != clw::kGoto) {
      // Not the end point: the card is kept and read as the next statement.
      isostm.card_pending = true;
      isostm.pending_sequence = isoint.end_point_sequence;
      status = -1;
      return;
    }
    double e[3], ea[3];
    for (double& v : e)
      if (!next_number(v)) { status = -1; return; }
    if (isoint.next_token_kind != kIsoTokEnd) {
      for (double& v : ea)
        if (!next_number(v)) { status = -1; return; }
    } else {
      std::copy(w + kStart + 3, w + kStart + 6, ea);
    }
    std::copy(e, e + 3, w + kEndRead);
    chord::untv3(ea, ok, w + kEndRead + 3);
    // Only a multi-axis end point carries its tool axis; there a zero axis is a bad statement.
    if (ok == 0 && lmtdat.multi_axis != 0) { status = -1; return; }
    double es[3] = {e[0] * factor, e[1] * factor, e[2] * factor};

    // The frame of the arc, from the axis as given (made a unit vector).
    chord::untv3(a + 3, ok, w + kAxis);
    if (ok == 0) { status = -1; return; }
    h099p(w + kAxis, w + kFrame);
    h110(w + kFrame, w + kTranspose);
    h100(w + kStart, w + kFrame, w + kStartF);
    h100(w + kCentre, w + kFrame, w + kCentreF);
    h100(es, w + kFrame, w + kEndF);
    // The radius in the plane of the arc, so that a centre given at another height along
    // the axis does not widen the chords.
    w[kRadius] = std::sqrt(h200(w + kStartF, w + kCentreF));
    int32_t count = 0;
    // A circle or an end point beyond any machine's reach (a corrupt file) is not cut into
    // chords, each of which the record reader would refuse: one message, and the end point
    // alone (which the record reader refuses in its turn when it is the one beyond reach).
    double reach = 0.0;
    for (int k = 0; k < 3; ++k)
      reach = std::max({reach, std::fabs(w[kCentre + k]) + w[kRadius], std::fabs(es[k])});
    if (reach / factor > kMaxClValue) {
      iclrdt.record_number = statement_sequence;
      iso_pp_error(9, 0);
    } else {
      numchd(w[kRadius], w + kStartF, w + kCentreF, w + kEndF, t, count, w[kFirstStep], w[kLaterStep], w[kTotal]);
    }
    if (count < 0) {
      // No arc (zero radius, or the end on the start): the end point alone.
      iclrdt.record_number = statement_sequence;
      iso_pp_error(w[kRadius] <= chord::kZero ? 35 : 32, 0);
      count = 0;
    }
    isoint.statement_sequence = statement_sequence;  // the chords carry the MOVARC's
    isoint.chord_count = count;
    isoint.chord_counter = 0;
    w[kAccumulated] = 0.0;
    w[kDrop] = w[kStartF + 2] - w[kEndF + 2];
  }

  const bool multi = lmtdat.multi_axis != 0;
  imtdat.reals_per_point = multi ? 6 : 3;
  if (isoint.chord_counter < isoint.chord_count) {
    // One chord point, turned about the centre from the start.
    ++isoint.chord_counter;
    w[kAccumulated] += isoint.chord_counter == 1 ? w[kFirstStep] : w[kLaterStep];
    double p[3];
    nxtchd(w + kCentreF, w + kStartF, w[kRadius], w[kAccumulated], p);
    const double share = w[kTotal] != 0.0 ? w[kAccumulated] / w[kTotal] : 0.0;
    p[2] = w[kStartF + 2] - share * w[kDrop];
    double q[3];
    h100(p, w + kTranspose, q);
    // The record holds CL input units, like a binary CL file: the record reader multiplies
    // it by the length factor once.
    begin_motion_record(record, item_count, isoint.statement_sequence);
    for (double v : q) upvpo(3, 0, v / w[kFactor] + 0.0, record, item_count);  // no -0
    if (multi)
      for (int k = 3; k < 6; ++k) upvpo(3, 0, w[kStart + k], record, item_count);
    isoint.new_statement = 0;
    return;
  }
  // The end point, as written on its card.
  begin_motion_record(record, item_count, isoint.end_point_sequence);
  for (int k = 0; k < 3; ++k) upvpo(3, 0, w[kEndRead + k], record, item_count);
  if (multi)
    for (int k = 3; k < 6; ++k) upvpo(3, 0, w[kEndRead + k], record, item_count);
  isoint.statement_sequence = isoint.end_point_sequence;
  isoint.chord_counter = 0;
  isoint.chord_count = 0;
  isoint.new_statement = 1;
}

void isord(int32_t* record, int32_t& item_count) { isord(record, item_count, kClRecordWords); }

void isord(int32_t* record, int32_t& item_count, int32_t clear_words) {
  const int32_t outer = record_clear_end;
  record_clear_end = std::clamp(clear_words, kIsoRecordWords, kClRecordWords);
  read_statement(record, item_count);
  record_clear_end = outer;
}

namespace {
// A GOTO card in its plain form: "GOTO/" in columns 1 to 5, then one to seven numbers (the
// most a motion record takes) each right after a comma, then blanks to the end of the card.
// Taken as a whole, the state left as the token calls, gotosb and the end of the statement
// leave it: the last number the current token with the end of the card after it, the number
// text written by each number in turn, the values in the record. False, with nothing
// changed, for any other card; the token calls then take it.
bool quick_goto(int32_t* record, int32_t& item_count) {
  const char* card = isoint.card;
  if (std::memcmp(card, "GOTO/", 5) != 0) return false;
  // The sequence columns are blank (as nxtiso leaves them): no number runs past column 72.
  uint64_t sequence_columns;
  std::memcpy(&sequence_columns, card + kIsoStatementColumns, sizeof sequence_columns);
  if (sequence_columns != 0x2020202020202020ull) return false;
  constexpr int32_t kMost = 7;
  CardNumber numbers[kMost];
  int32_t starts[kMost];
  int32_t count = 0;
  int32_t p = 5;
  for (;;) {
    if (count == kMost || p >= kIsoCardWidth) return false;
    const int32_t cls = kClassOf[static_cast<unsigned char>(card[p])];
    if (cls != 3 && cls != 7 && cls != 8) return false;
    const CardNumber number = scan_number_from<false>(card, p);
#ifdef VNRX_CHECK_TRACKING
    const CardNumber full = scan_number(p);
    if (full.end != number.end || full.number != number.number ||
        std::memcmp(&full.value, &number.value, sizeof full.value) != 0) {
      std::fprintf(stderr, "ISO reader: the number at column %d is not scan_number's\n", static_cast<int>(p + 1));
      std::abort();
    }
#endif
    if (!number.number) return false;
    starts[count] = p;
    numbers[count] = number;
    ++count;
    p = number.end;
    if (p < kIsoCardWidth && card[p] == ',') {
      ++p;
      continue;
    }
    if (blank_run_end(p) != kIsoCardWidth) return false;
    break;
  }
  // The word: GOTO in the major table, which never changes; the table after it the minor.
  isoint.word_code = clw::kGoto;
  isoint.table_selector = 2;
  isoint.statement_code = clw::kGoto;
  record[2] = kRecordMotion;
  record[3] = 5;
  for (int32_t k = 0; k < count; ++k) {
    const int32_t n = numbers[k].end - starts[k];
    copy_text(isostm.number_text, card + starts[k], n);
    put_value(record, 3 + k, numbers[k].value);
  }
  const int32_t last = count - 1;
  const int32_t n = numbers[last].end - starts[last];
  isostm.number_value = numbers[last].value;
  isorel.token_value = numbers[last].value;
  std::memset(isoint.token_text, ' ', sizeof isoint.token_text);
  copy_text(isoint.token_text, card + starts[last], std::min<int32_t>(n, sizeof isoint.token_text));
  isoint.token_length = n;
  isoint.token_kind = kIsoTokNumber;
  isoint.next_token_kind = kIsoTokEnd;
  isoint.scan_position = kIsoCardWidth;
  item_count = 2 + count;
  isoint.item_pointer = 5 + 2 * item_count;
  set_point_layout(count);
  return true;
}

#ifdef VNRX_CHECK_TRACKING
// The reader's state that a statement sets: its areas, the point layout and the record.
struct ReaderState {
  isoint_area ints;
  double token_value;
  char number_text[sizeof isostm.number_text];
  double number_value;
  bool card_pending, text_statement;
  int32_t pending_sequence;
  int32_t multi_axis_item, multi_axis, reals_per_point;
  int32_t words[kClRecordWords];
  int32_t item_count;
  void take(const int32_t* record, int32_t count) {
    ints = isoint;
    token_value = isorel.token_value;
    std::memcpy(number_text, isostm.number_text, sizeof number_text);
    number_value = isostm.number_value;
    card_pending = isostm.card_pending;
    text_statement = isostm.text_statement;
    pending_sequence = isostm.pending_sequence;
    multi_axis_item = L(587);
    multi_axis = lmtdat.multi_axis;
    reals_per_point = imtdat.reals_per_point;
    std::memcpy(words, record, sizeof words);
    item_count = count;
  }
  void put(int32_t* record, int32_t& count) const {
    isoint = ints;
    isorel.token_value = token_value;
    std::memcpy(isostm.number_text, number_text, sizeof number_text);
    isostm.number_value = number_value;
    isostm.card_pending = card_pending;
    isostm.text_statement = text_statement;
    isostm.pending_sequence = pending_sequence;
    L(587) = multi_axis_item;
    lmtdat.multi_axis = multi_axis;
    imtdat.reals_per_point = reals_per_point;
    std::memcpy(record, words, sizeof words);
    count = item_count;
  }
  bool same(const ReaderState& o) const {
    return std::memcmp(&ints, &o.ints, sizeof ints) == 0 && std::memcmp(&token_value, &o.token_value, 8) == 0 &&
           std::memcmp(number_text, o.number_text, sizeof number_text) == 0 &&
           std::memcmp(&number_value, &o.number_value, 8) == 0 && card_pending == o.card_pending &&
           text_statement == o.text_statement && pending_sequence == o.pending_sequence &&
           multi_axis_item == o.multi_axis_item && multi_axis == o.multi_axis &&
           reals_per_point == o.reals_per_point && std::memcmp(words, o.words, sizeof words) == 0 &&
           item_count == o.item_count;
  }
};
#endif

// quick_goto, which the check build compares with the token calls over the same card.
bool quick_goto_checked(int32_t* record, int32_t& item_count) {
#ifdef VNRX_CHECK_TRACKING
  static ReaderState before, quick, tokens;
  before.take(record, item_count);
#endif
  if (!quick_goto(record, item_count)) return false;
#ifdef VNRX_CHECK_TRACKING
  quick.take(record, item_count);
  before.put(record, item_count);
  gettok();
  const int32_t code = isoint.word_code;
  isoint.statement_code = code;
  record[2] = kRecordMotion;
  record[3] = 5;
  item_count = 2;
  isoint.item_pointer = 9;
  int32_t status = 0;
  gotosb(record, item_count, status);
  finish_statement();
  tokens.take(record, item_count);
  if (code != clw::kGoto || status != 0 || isoint.skip != 0 || !quick.same(tokens)) {
    std::fprintf(stderr, "ISO reader: the quick GOTO of card \"%.80s\" is not the token calls'\n", isoint.card);
    std::abort();
  }
#endif
  return true;
}

void read_statement(int32_t* record, int32_t& item_count) {
  for (;;) {
    int32_t status = 0;
    if (isoint.new_statement == 1) {
      std::fill(record, record + record_clear_end, 0);
      // The card is cleared by the read of the next one (first_card) where none is kept.
      item_count = 0;
      isoint.item_pointer = 5;
      isoint.skip = 0;
      isostm.text_statement = false;
      if (!first_card(status)) {
        read_failure(status);
        record[1] = isoint.statement_sequence;
        record[2] = kRecordFini;
        return;
      }
      record[1] = isoint.statement_sequence;
      isoint.table_selector = 1;
      // The plain GOTO card of a toolpath needs none of the statement rules below.
      if (quick_goto_checked(record, item_count)) return;
      gettok();
      // A comment card, or a card without a statement, gives no record.
      if (isoint.skip != 0 || isoint.token_kind == kIsoTokEnd) {
        isoint.skip = 0;
        continue;
      }
      const int32_t code = isoint.token_kind == kIsoTokWord ? isoint.word_code : 0;
      isoint.statement_code = code;
      if (code == clw::kFini) {
        record[2] = kRecordFini;
      } else if (code == clw::kGoto || code == clw::kFrom) {
        record[2] = kRecordMotion;
        record[3] = code == clw::kGoto ? 5 : 3;
        item_count = 2;
        isoint.item_pointer = 9;
        gotosb(record, item_count, status);
      } else if (code == clw::kMovarc) {
        isoint.chord_counter = 0;
        movarc(record, item_count, status);
      } else if (code == clw::kMultax) {
        record[2] = kRecordMultiAxis;
        record[3] = 2;
        pstwrd(record, item_count, status);
      } else if (code > 0) {
        record[2] = kRecordPost;
        record[3] = code;
        int32_t first = 0;
        if (token_text_is("HEAD")) first = clw::kHead;
        else if (token_text_is("MODE") || token_text_is("COUPLE")) first = clw::kMode;
        else if (token_text_is("OFSTNO")) first = clw::kAdjust;
        else if (token_text_is("SWITCH")) first = clw::kPallet;
        else if (token_text_is("ROTABL")) first = clw::kTable;
        if (first != 0) upvpo(2, first, 0.0, record, item_count);
        pstwrd(record, item_count, status);
      } else {
        // A word the major table lacks, a number or a bad token: MACH without text.
        record[2] = kRecordPost;
        record[3] = clw::kMach;
      }
    } else if (isoint.statement_code == clw::kMovarc) {
      movarc(record, item_count, status);
    } else {
      // The statement in progress goes on (AUXFUN, PREFUN): words 2 to 4 stay.
      clear_items(record);
      item_count = 0;
      isoint.item_pointer = 5;
      pstwrd(record, item_count, status);
    }
    if (isoint.new_statement == 1) finish_statement();
    if (isoint.skip != 0) {
      isoint.skip = 0;
      continue;
    }
    return;
  }
}

}  // namespace

// ---- Look-ahead over the text ---------------------------------------------------------
// A look-ahead notes the text position and later goes back to it. Going back to the
// position alone would leave the statement in progress (MOVARC chords, AUXFUN values, the
// card kept after a MOVARC) and the point layout that a GOTO read ahead set as the
// look-ahead left them, so chords would be lost and multi-axis mode would start early. So
// the statement state is noted with each position and put back with it. The tool table is
// not part of it: it lives for the run as TOOLNO statements define it.
isonts_area isonts;

namespace {
// The statement state into a note; with_tools false leaves out the tool numbers, which
// iso_put_statement never puts back (the tool table lives for the run).
void take_statement(IsoStatementNote& n, bool with_tools) {
  if (with_tools) {
    n.ints = isoint;
  } else {
    constexpr size_t kToolsAt = offsetof(isoint_area, tool_numbers);
    constexpr size_t kToolsEnd = offsetof(isoint_area, scan_position);
    static_assert(kToolsEnd - kToolsAt == sizeof isoint.tool_numbers);
    char* to = reinterpret_cast<char*>(&n.ints);
    const char* from = reinterpret_cast<const char*>(&isoint);
    std::memcpy(to, from, kToolsAt);
    std::memcpy(to + kToolsEnd, from + kToolsEnd, sizeof(isoint_area) - kToolsEnd);
  }
  n.token_value = isorel.token_value;
  if (with_tools) {
    std::memcpy(n.movarc, isorel.movarc, sizeof n.movarc);
    n.movarc_version = 0;
  } else if (n.movarc_version != movarc_version) {
    // A look-ahead note: the area copied only where it changed since the note was made.
    std::memcpy(n.movarc, isorel.movarc, sizeof n.movarc);
    n.movarc_version = movarc_version;
  } else {
#ifdef VNRX_CHECK_TRACKING
    if (std::memcmp(n.movarc, isorel.movarc, sizeof n.movarc) != 0) {
      std::fprintf(stderr, "ISO reader: the MOVARC work area changed without a count (note at %d)\n",
                   static_cast<int>(n.position));
      std::abort();
    }
#endif
  }
  n.multi_axis_item = L(587);
  n.multi_axis = lmtdat.multi_axis;
  n.reals_per_point = imtdat.reals_per_point;
  n.statement = isostm;
}
}  // namespace

void iso_take_statement(IsoStatementNote& n) { take_statement(n, true); }

void iso_put_statement(const IsoStatementNote& n) {
  // Everything but the tool table and the kind of the CL file.
  const int32_t tool_count = isoint.tool_count;
  int32_t tool_numbers[100];
  std::memcpy(tool_numbers, isoint.tool_numbers, sizeof tool_numbers);
  const int32_t file_type = isoint.cl_file_type;
  isoint = n.ints;
  isoint.tool_count = tool_count;
  std::memcpy(isoint.tool_numbers, tool_numbers, sizeof tool_numbers);
  isoint.cl_file_type = file_type;
  isorel.token_value = n.token_value;
  std::memcpy(isorel.movarc, n.movarc, sizeof n.movarc);
  ++movarc_version;
  L(587) = n.multi_axis_item;
  lmtdat.multi_axis = n.multi_axis;
  imtdat.reals_per_point = n.reals_per_point;
  isostm = n.statement;
}

void iso_note_statement(int32_t position) {
  IsoStatementNote& n = isonts.note[isonts.count % kIsoNotes];
  ++isonts.count;
  n.position = position;
  take_statement(n, false);
}

void iso_restore_statement(int32_t position) {
  const int kept = std::min(isonts.count, kIsoNotes);
  for (int k = 1; k <= kept; ++k) {
    const IsoStatementNote& n = isonts.note[(isonts.count - k) % kIsoNotes];
    if (n.position != position) continue;
    iso_put_statement(n);
    return;
  }
}

void iso_forget_statements() { isonts.count = 0; }
