/*
 * Turns a statement list into 80-character cards on a text channel. CLF_isoclf walks the list,
 * splits each statement into fields, renames words, checks them by statement class and hands them
 * to CLF_isocard, which joins them to text again and cuts that into pieces for write_card. The
 * sequence number, the error channel and the write-failure flag pass between them through the
 * module variable g, so set_sequence has to run before a statement's cards are written. A fault in
 * a statement mostly just turns the result to -1 while the walk goes on.
 */
#include "cams/clf_isoclf.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "cams/clf_aptclf.h"
#include "cams/clf_files.h"

namespace {

constexpr size_t kColumns = 72;

// Module state of one writer run.
struct State {
  char sequence[9];     // the line number x 10 of the current statement, 8 digits
  int32_t line = 0;     // the current statement's number, for messages
  int32_t err = -1;
  // Once set it stays set for the run: write_card then returns false for each later card and the
  // final result is -1.
  bool write_failed = false;
};
State g;

void set_sequence(int32_t line) {
  g.line = line;
  long long x10 = static_cast<long long>(line) * 10 % 100000000;
  std::snprintf(g.sequence, sizeof g.sequence, "%08lld", x10 < 0 ? -x10 : x10);
}

// One card: the text padded to 72 columns and the sequence number.
bool write_card(int32_t out, const std::string& text) {
  // Holds no terminating NUL, since the length goes to write_line with it. Text past column 72
  // would be cut here, so callers split or refuse longer text first.
  char card[kColumns + 8];
  std::memset(card, ' ', kColumns);
  std::memcpy(card, text.data(), text.size() < kColumns ? text.size() : kColumns);
  std::memcpy(card + kColumns, g.sequence, 8);
  if (clf_files::write_line(out, card, static_cast<int32_t>(sizeof card)) < 0) g.write_failed = true;
  return !g.write_failed;
}


// The minor words that the ISO reader expects in place of the source's.
void rename_minor_words(CLF_fields& f) {
  static const struct {
    const char* from;
    const char* to;
  } renames[] = {{"IPM", "PERMIN"}, {"MMPM", "PERMIN"}, {"IPR", "PERREV"},  {"MMPR", "PERREV"},
                 {"RAPTO", "CLEAR"}, {"RTRCTO", "RETURN"}, {"STEP", "INCR"}, {"CSKDIA", "DIAMET"},
                 {"ZOFF", "LENGTH"}};
  for (int32_t i = 1; i < f.count; ++i) {
    for (const auto& r : renames)
      if (!std::strcmp(f.word[i], r.from)) std::strcpy(f.word[i], r.to);
    if (!std::strcmp(f.word[i], "FEDTO")) {
      std::strcpy(f.word[i], "DEPTH");
      // The sign goes with the renaming: FEDTO,-12.5 becomes DEPTH,12.5. The length moved includes
      // the terminating NUL.
      if (i + 1 < f.count && (f.word[i + 1][0] == '-' || f.word[i + 1][0] == '+'))
        std::memmove(f.word[i + 1], f.word[i + 1] + 1, std::strlen(f.word[i + 1]));
    }
  }
}

// The CYCLE forms of the ISO reader.
void cycle_form(CLF_fields& f) {
  if (std::strcmp(f.word[0], "CYCLE") || f.count < 2) return;
  char* f1 = f.word[1];
  char* f2 = f.count > 2 ? f.word[2] : nullptr;
  auto second = [&](const char* w) { return f2 != nullptr && !std::strcmp(f2, w); };
  // BORE,NODRAG becomes BORE,ORIENT, BORE,DRAG becomes plain BORE, and BORE with another second
  // word or none becomes REAM. A word emptied here is passed over by CLF_isocard.
  if (!std::strcmp(f1, "BORE")) {
    if (second("NODRAG")) std::strcpy(f2, "ORIENT");
    else if (second("DRAG")) f2[0] = '\0';
    else std::strcpy(f1, "REAM");
  } else if (!std::strcmp(f1, "DRILL")) {
    // The second word moves up to be the cycle itself: DRILL,DEEP becomes DEEP.
    for (const char* w : {"BRKCHP", "DEEP", "CSINK"}) {
      if (second(w)) {
        std::strcpy(f1, w);
        f2[0] = '\0';
      }
    }
  }
}

bool text_statement(const CLF_fields& f) {
  const char* m = f.word[0];
  return CLF_inlist(m, {"PARTNO", "PPRINT", "REMARK", "INSERT", "MACH"}) ||
         (!std::strcmp(m, "DISPLY") && std::strcmp(f.word[1], "ON") && std::strcmp(f.word[1], "OFF"));
}

// The axis written with its sign turned, as text.
void turn_sign(char* w) {
  // +5.0 and 5.0 both become -5.0, and -5.0 becomes 5.0. A plain 0.0 turns into -0.0, whose sign
  // CLF_isocard takes off again.
  if (w[0] == '+') w[0] = '-';
  else if (w[0] == '-') std::memmove(w, w + 1, std::strlen(w));
  else if (((w[0] >= '0' && w[0] <= '9') || w[0] == '.') && std::strlen(w) + 1 < CLF_WORD) {
    std::memmove(w + 1, w, std::strlen(w) + 1);
    w[0] = '-';
  }
}

// The MOVARC card's fields from those of a CIRCLE: centre, turned axis, radius, inner tolerance.
void movarc_fields(const CLF_fields& circle, CLF_fields& m) {
  std::memset(&m, 0, sizeof m);
  std::strcpy(m.word[0], "MOVARC");
  for (int32_t i = 1; i <= 7; ++i)
    if (i < circle.count) std::strcpy(m.word[i], circle.word[i]);
  for (int32_t i = 4; i <= 6; ++i) turn_sign(m.word[i]);
  // A field that the CIRCLE lacks counts as zero; 0.01 and 0.5 in fields 8 and 9 give 0.0050000.
  auto value = [&](int32_t i) { return i < circle.count ? std::strtod(circle.word[i], nullptr) : 0.0; };
  std::snprintf(m.word[8], CLF_WORD, "%-.7f", value(8) * value(9));
  m.count = 9;
}


}  // namespace

int32_t CLF_isocard(int32_t out, CLF_fields* f) {
  for (int32_t i = 1; i < f->count; ++i) {
    char* w = f->word[i];
    const char c = w[0];
    if (!((c >= '0' && c <= '9') || c == '-' || c == '+')) continue;
    // The caller's fields are changed in place: 5 becomes 5.0.
    if (std::strchr(w, '.') == nullptr && std::strlen(w) + 2 < CLF_WORD) std::strcat(w, ".0");
    if (c == '-' || c == '+') {
      // A digit above 0 is what makes a value nonzero, so -0.000 loses its sign and -0.01 keeps
      // it.
      bool zero = true;
      for (const char* k = w + 1; *k; ++k)
        if (*k > '0') zero = false;
      if (zero) std::memmove(w, w + 1, std::strlen(w));
    }
  }
  static std::string text;  // kept, so that its storage serves every card
  text = f->word[0];
  bool first = true;
  for (int32_t i = 1; i < f->count; ++i) {
    // The separator is skipped along with the empty field, so no double comma appears.
    if (f->word[i][0] == '\0') continue;
    text += first ? '/' : ',';
    text += f->word[i];
    first = false;
  }
  if (text.size() < kColumns) return write_card(out, text) ? 0 : -1;
  // Cards continued with "$": each one cut at the last comma within its 72 columns, the
  // next beginning with that comma.
  std::string cards[CLF_STMT_TEXT / 2];
  size_t n = 0;
  size_t start = 0;
  while (text.size() - start >= kColumns) {
    // The comma lies at most 71 characters past the start, so the piece and its "$" fit into 72
    // columns.
    size_t comma = text.rfind(',', start + kColumns - 1);
    // A continuation begins with a comma, so finding just that one means the text cannot be cut
    // any further. No card has been written yet, so a refused statement leaves no partial output.
    if (comma == std::string::npos || comma <= start) {
      CLF_errline(g.err, "line %d**no comma within %zu characters to split the card at", g.line, kColumns);
      return -1;
    }
    cards[n++] = text.substr(start, comma - start) + "$";
    start = comma;
  }
  cards[n++] = text.substr(start);
  int32_t result = 0;
  for (size_t i = 0; i < n; ++i)
    if (!write_card(out, cards[i])) result = -1;
  return result;
}

int32_t CLF_isoclf(CLF_line* list, const CLF_voc* voc, const CLF_syn* syns, int32_t out, int32_t err) {
  g = State{};
  g.err = err;
  double last[6] = {};
  int32_t result = 0, last_class = 0, last_number = 0;
  static CLF_work w;
  static CLF_fields circle, movarc;
  for (const CLF_line *node = list, *next = nullptr; node; node = next) {
    int32_t position;
    const int32_t ok = CLF_worksplit(node, syns, &w, &position, err);
    // Taken before any continue, because the loop step needs it even for a statement that failed
    // to split.
    next = w.stmt.next;
    CLF_fields& f = w.fields;
    last_number = w.stmt.number;
    if (ok < 0) {
      result = -1;
      continue;
    }
    set_sequence(w.stmt.number);
    const int32_t cls = CLF_aptclass(f.word[0]);
    last_class = cls;
    if (cls == -1) continue;
    if (!CLF_majorknown(voc, &w, err)) {
      result = -1;
      continue;
    }
    rename_minor_words(f);
    cycle_form(f);
    if (cls == 5000) {
      // An absent field costs the statement its card but leaves the result as it was.
      if (CLF_motvalues(&f) == 0) {
        CLF_errline(err, "line %d**Warning:absent field in GOTO, ignored", w.stmt.number);
      } else if (!CLF_motnumbers(&f, w.stmt.number, err)) {
        result = -1;
      } else {
        double point[6];
        CLF_aptpoint(point, last, &f);
        std::memcpy(last, point, sizeof last);
        if (CLF_isocard(out, &f) < 0) result = -1;
      }
      continue;
    }
    if (cls == 3000) {
      // A CIRCLE without a following motion that CLF_circlemotion accepts yields no card.
      if (!CLF_circlemotion(next, syns)) continue;
      std::memcpy(&circle, &f, sizeof circle);
      // Built from the fields as split, since CLF_aptcircle gets the copy in circle by pointer and
      // that copy is written as the second card.
      movarc_fields(f, movarc);
      double point[6], centre[3], axis[3];
      const CLF_line *previous = nullptr, *current = node;
      if (CLF_aptcircle(-1, err, syns, 0, &circle, last, point, centre, axis, &previous, &current) < 0) {
        result = -1;
        continue;
      }
      if (CLF_isocard(out, &movarc) < 0) result = -1;
      // The statement at which current stands after CLF_aptcircle gives the second card its
      // number, and the walk resumes behind it.
      CLF_getstmt(&w.stmt, current);
      set_sequence(w.stmt.number);
      last_number = w.stmt.number;
      last_class = 5000;
      if (CLF_isocard(out, &circle) < 0) result = -1;
      next = w.stmt.next;
      continue;
    }
    if (text_statement(f)) {
      // Text statements are written from the statement text, not from the fields, so their commas
      // and blanks stay as they are.
      const size_t n = std::strlen(w.stmt.text);
      if (n > kColumns) {
        CLF_errline(err, "line %d**text statement longer than %zu characters", w.stmt.number, kColumns);
        result = -1;
      } else if (!write_card(out, w.stmt.text)) {
        return -1;
      }
      continue;
    }
    // A bad field is reported but the card is still written; only the result tells of it. Field 1
    // of MACHIN is exempt from the check.
    for (int32_t i = 1; i < f.count; ++i) {
      if (i == 1 && !std::strcmp(f.word[0], "MACHIN")) continue;
      if (CLF_isnumber(f.word[i])) {
        if (!CLF_numwhole(f.word[i])) {
          CLF_errline(err, "line %d**not a number in field %d: %s", w.stmt.number, i + 1, f.word[i]);
          result = -1;
        }
      } else if (CLF_voc_find(voc, f.word[i]) == nullptr) {
        CLF_errline(err, "line %d**unknown minor word: %s", w.stmt.number, f.word[i]);
        result = -1;
      }
    }
    if (CLF_isocard(out, &f) < 0) result = -1;
  }
  // A list that does not end in class 14000 gets a FINI numbered one past the last statement; an
  // empty list gives FINI with 00000010.
  if (last_class != 14000) {
    set_sequence(last_number + 1);
    if (!write_card(out, "FINI")) return -1;
  }
  return g.write_failed ? -1 : result;
}
