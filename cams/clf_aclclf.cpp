/*
 * Converts a list of CL statements into ACL text: a header line, then numbered lines. CLF_aclclf
 * splits each statement into fields, lets CLF_aclnorm rewrite them, and writes motion as GOTO or
 * ARC and the rest as statement text through numbered() and write_acl(). Values that a cycle or
 * CUTCOM leaves out come from g_memory, which lasts from one statement to the next and is cleared
 * when the counter is 0. The output channel and sequence number live in g_acl, so only one
 * conversion can run at a time.
 */
#include "cams/clf_aclclf.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cams/clf_aptclf.h"
#include "cams/clf_files.h"

namespace {

// Looks at the first character only, so -1.5, .5 and an empty field all count as values.
bool alpha(const char* w) { return std::isalpha(static_cast<unsigned char>(w[0])) != 0; }
bool is(const char* w, const char* x) { return std::strcmp(w, x) == 0; }

// What the normalisation remembers: the parameters and the previous cycle form for one CL
// file, the saved cycle and the clearance value for one source.
struct Memory {
  std::string fedto, cskdia, tlangl, step, feed_mode, feed_value, retract, cutcom;
  std::vector<std::string> previous;  // the last CYCLE form produced
  CLF_fields saved;                   // the last CYCLE definition as it came in
  bool saved_valid = false;
  std::string clearance;
};
Memory g_memory;

// The start texts serve two purposes: cycle_form and the CUTCOM step recognise a value never given
// by its first nine characters, and print the same text as the error message. A new entry must
// begin with "undefined" too.
void forget() {
  Memory& m = g_memory;
  m.fedto = "undefined FEDTO";
  m.cskdia = "undefined CSKDIA";
  m.tlangl = "undefined TLANGL";
  m.step = "undefined STEP";
  m.feed_mode = "undefined FEED MODE";
  m.feed_value = "undefined FEED VALUE";
  m.retract = "undefined RAPTO/RTRCTO";
  m.cutcom = "undefined CUTCOM/LEFT or RIGHT";
  m.previous.clear();
  m.saved_valid = false;
  m.clearance.clear();
}

// Drops one leading sign, so -1.5 becomes 1.5.
std::string unsigned_value(const char* v) { return (v[0] == '-' || v[0] == '+') ? v + 1 : v; }

// Fields j + 1 ... up to the next alphabetic field: the values of keyword field j.
std::vector<int32_t> values_of(const CLF_fields& f, int32_t j) {
  // In CYCLE/DRILL,FEDTO,-1.5,IPM,10 the word FEDTO is field 2 and has the single value field 3.
  std::vector<int32_t> v;
  for (int32_t i = j + 1; i < f.count && !alpha(f.word[i]); ++i) v.push_back(i);
  return v;
}

// 0 can stand for "not found" because field 0 is the major word and is never searched.
int32_t first_field(const CLF_fields& f, std::initializer_list<const char*> words) {
  for (int32_t i = 1; i < f.count; ++i)
    if (CLF_inlist(f.word[i], words)) return i;
  return 0;
}

// Closes the gap by moving the later fields down, with word, value and synonym kept in step. The
// count is cut to what is there: with 5 fields, removing 2 from field 4 removes one.
void remove_fields(CLF_fields& f, int32_t i, int32_t n) {
  if (i + n > f.count) n = f.count - i;
  for (int32_t k = i; k + n < f.count; ++k) {
    std::strcpy(f.word[k], f.word[k + n]);
    std::strcpy(f.value[k], f.value[k + n]);
    std::strcpy(f.synonym[k], f.synonym[k + n]);
  }
  f.count -= n;
}

// Clears value and synonym, since they belonged to the word that was there before. The field count
// is left to the caller.
bool set_word(CLF_fields& f, int32_t i, const std::string& w) {
  if (i >= CLF_MAX_FIELDS) return false;
  std::snprintf(f.word[i], CLF_WORD, "%s", w.c_str());
  f.value[i][0] = '\0';
  f.synonym[i][0] = '\0';
  return true;
}

// CYCLE/ON: the saved cycle with the parameters the statement names changed or added.
int32_t bring_back_cycle(CLF_fields& f, int32_t line, int32_t err) {
  // With CYCLE/DRILL,FEDTO,1.5,IPM,10 saved, CYCLE/ON,FEDTO,2.0 gives
  // CYCLE/DRILL,FEDTO,2.0,IPM,10. The change is made in the saved cycle itself, so it also holds
  // for later CYCLE/ON statements.
  Memory& m = g_memory;
  if (!m.saved_valid) {
    CLF_errline(err, "line %d**no previously active CYCLE", line);
    return -1;
  }
  CLF_fields& s = m.saved;
  int32_t result = 0;
  for (int32_t j = 2; j < f.count; ++j) {
    if (!alpha(f.word[j])) continue;
    int32_t k = 0;
    for (int32_t i = 2; i < s.count && k == 0; ++i)
      if (is(s.word[i], f.word[j])) k = i;
    const std::vector<int32_t> given = values_of(f, j);
    if (k > 0) {
      const std::vector<int32_t> had = values_of(s, k);
      // Values are replaced pairwise, and the shorter list sets how many. The number of saved
      // fields does not change here.
      for (size_t n = 0; n < given.size() && n < had.size(); ++n) std::strcpy(s.word[had[n]], f.word[given[n]]);
      continue;
    }
    CLF_errline(err, "line %d**Warning:not predefined param (ambiguity!)", line);
    if (s.count + 1 + static_cast<int32_t>(given.size()) > CLF_MAX_FIELDS) {
      CLF_errline(err, "line %d**CYCLE with more than %d fields", line, CLF_MAX_FIELDS - 1);
      result = -1;
      continue;
    }
    // A parameter the saved cycle lacks is appended with its values, after the check above has
    // made sure that all of them fit.
    set_word(s, s.count++, f.word[j]);
    for (int32_t g : given) set_word(s, s.count++, f.word[g]);
  }
  // The statement now reads as a full definition, which the caller passes on to cycle_form.
  std::memcpy(&f, &s, sizeof f);
  return result;
}

// A CYCLE definition: its positional RS-494 form, parameters it leaves out taken from memory.
int32_t cycle_form(CLF_fields& f, int32_t line, int32_t feed_flag, int32_t err) {
  // For example CYCLE/DRILL,FEDTO,-1.5,IPM,10,RAPTO,0.1 becomes CYCLE,DRILL,1.5,FPM,10,0.1 when
  // feed_flag is 0. The form is collected in L and f is overwritten only at the end, because f1,
  // f2 and the field searches still read the incoming words.
  Memory& m = g_memory;
  // Saved before any rewriting, so that CYCLE/ON can find parameters by the keywords they came in
  // with.
  std::memcpy(&m.saved, &f, sizeof f);
  m.saved_valid = true;
  std::vector<std::string> L = {"CYCLE"};
  const char* f1 = f.count > 1 ? f.word[1] : "";
  const char* f2 = f.count > 2 ? f.word[2] : "";
  // The type depends on the first two words: DRILL,DWELL becomes FACE, BORE,NODRAG keeps both
  // words, and BORE with neither DRAG nor NODRAG becomes REAM.
  if (is(f1, "DRILL")) {
    L.push_back(is(f2, "DEEP") ? "DEEP" : is(f2, "BRKCHP") ? "BRKCHP" : is(f2, "CSINK") ? "CSINK"
                : is(f2, "DWELL") ? "FACE" : "DRILL");
  } else if (is(f1, "BORE")) {
    if (is(f2, "DRAG")) {
      L.push_back("BORE");
    } else if (is(f2, "NODRAG")) {
      L.push_back("BORE");
      L.push_back("NODRAG");
    } else {
      L.push_back("REAM");
    }
  } else {
    L.push_back(f1);
  }
  const std::string type = L[1];
  // A keyword given without a value counts as not given: the remembered value stands in.
  auto given = [&](int32_t j) { return j > 0 && !values_of(f, j).empty(); };
  // Needs at least one value, so given() must be checked first. All values go into the form, but
  // only the first is remembered.
  auto append_values = [&](int32_t j, std::string& memory) {
    const std::vector<int32_t> v = values_of(f, j);
    for (int32_t i : v) L.push_back(unsigned_value(f.word[i]));
    memory = unsigned_value(f.word[v[0]]);
  };
  // A depth or a diameter is pushed in either case, so L[2] always exists for the comparisons
  // further down.
  int32_t j = first_field(f, {"FEDTO", "CSKDIA"});
  if (given(j)) append_values(j, is(f.word[j], "FEDTO") ? m.fedto : m.cskdia);
  else L.push_back(type == "CSINK" ? m.cskdia : m.fedto);
  j = first_field(f, {"TLANGL"});
  if (given(j)) append_values(j, m.tlangl);
  else if (type == "CSINK") L.push_back(m.tlangl);
  j = first_field(f, {"STEP", "INCR"});
  if (given(j)) {
    L.push_back("INCR");
    const std::vector<int32_t> v = values_of(f, j);
    for (size_t n = 0; n < v.size(); ++n) {
      // For DEEP only the first value is the step; a later one becomes the clearance, which goes
      // to the end of the form. STEP,0.2,0.05 gives INCR,0.2 here and 0.05 there.
      if (n == 0 || type != "DEEP") L.push_back(unsigned_value(f.word[v[n]]));
      else m.clearance = unsigned_value(f.word[v[n]]);
    }
    m.step = unsigned_value(f.word[v[0]]);
  } else if (type == "DEEP") {
    L.push_back("INCR");
    L.push_back(m.step);
  }
  j = first_field(f, {"IPM", "MMPM", "IPR", "MMPR"});
  if (j > 0) {
    const char* w = f.word[j];
    const bool per_minute = is(w, "IPM") || is(w, "MMPM");
    // This default must come after the STEP values, which may already have set a clearance. Once
    // set, it stays until forget() clears it or another STEP replaces it.
    if (m.clearance.empty()) m.clearance = (is(w, "IPM") || is(w, "IPR")) ? ".1" : "1.";
    // With feed_flag 0 the unit word becomes FPM or FPR; otherwise it is kept as written. A cycle
    // without a feed word repeats the remembered mode and value.
    m.feed_mode = feed_flag == 0 ? (per_minute ? "FPM" : "FPR") : w;
    if (j + 1 < f.count) m.feed_value = f.word[j + 1];
  }
  L.push_back(m.feed_mode);
  L.push_back(m.feed_value);
  j = first_field(f, {"RAPTO"});
  // RTRCTO counts only when there is no RAPTO at all.
  if (j == 0) j = first_field(f, {"RTRCTO"});
  if (given(j)) append_values(j, m.retract);
  else L.push_back(m.retract);
  std::vector<std::string>& prev = m.previous;
  if (type == "DEEP" || type == "BRKCHP") {
    L.push_back(m.clearance);
  } else if ((j = first_field(f, {"DWELL"})) > 0) {
    if (j + 1 < f.count) {
      // The word DWELL itself is left out: DWELL,REV,3 adds REV,3.
      L.push_back(f.word[j + 1]);
      for (int32_t i : values_of(f, j + 1)) L.push_back(f.word[i]);
    }
  } else if (prev.size() > 1 && type == prev[1] &&
             (!alpha(L[2].c_str()) || (prev.size() > 2 && L[2] == prev[2]))) {
    // The words the previous form had beyond this one's (a dwell) carry over.
    size_t a = L.size() - 1;
    while (a > 0 && !alpha(L[a].c_str())) --a;
    // Finds in the previous form the last word of this one, normally the feed mode. With previous
    // CYCLE,DRILL,1.5,FPM,10,0.1,REV,2 and now CYCLE,DRILL,2.0,FPM,12,0.1 both stand at 3, two
    // fields follow, so copying starts at 3 + 2 + 1 = 6 and adds REV,2.
    size_t p = 0;
    for (size_t i = 1; i < prev.size() && p == 0; ++i)
      if (prev[i] == L[a]) p = i;
    // When the word is not in the previous form, the copy starts at the length of the new one.
    size_t from = p > 0 ? p + (L.size() - 1 - a) + 1 : L.size();
    for (size_t i = from; i < prev.size(); ++i) L.push_back(prev[i]);
  }
  // Another type, or another word after it such as NODRAG, drops the previous form, so that its
  // extra words cannot carry over to a different cycle.
  if (prev.size() < 2 || type != prev[1] || (alpha(L[2].c_str()) && (prev.size() < 3 || L[2] != prev[2])))
    prev.clear();
  if (prev.size() < L.size()) prev.resize(L.size());
  for (size_t i = 0; i < L.size(); ++i) prev[i] = L[i];
  int32_t result = 0;
  if (L.size() > static_cast<size_t>(CLF_MAX_FIELDS)) {
    CLF_errline(err, "line %d**CYCLE with more than %d fields", line, CLF_MAX_FIELDS - 1);
    // The form is cut to the field limit before it is stored, and the cycle is still reported as
    // failed.
    L.resize(CLF_MAX_FIELDS);
    result = -1;
  }
  f.count = static_cast<int32_t>(L.size());
  for (size_t i = 1; i < L.size(); ++i) set_word(f, static_cast<int32_t>(i), L[i]);
  // Runs after the fields are stored, so each missing parameter gets its own message.
  for (const std::string& w : L) {
    if (w.compare(0, 9, "undefined") == 0) {
      CLF_errline(err, "line %d**%s", line, w.c_str());
      result = -1;
    }
  }
  return result;
}

}  // namespace

// The text must contain a decimal point, which stops the loop: 0.2500000 becomes 0.25 and
// 12.0000000 becomes "12.", but 100 would become 1. Blanks and control characters at the end go as
// well.
void CLF_trimzero(char* text) {
  size_t n = std::strlen(text);
  while (n > 0 && (text[n - 1] == '0' || static_cast<signed char>(text[n - 1]) <= 32)) --n;
  text[n] = '\0';
}

// Returns 1 when nothing was changed, 0 when fields were changed and the caller has to rebuild the
// statement text, and -1 after an error. Counter 0 starts a new file and clears the memory.
int32_t CLF_aclnorm(CLF_fields* f, const CLF_stmt* stmt, int32_t counter, int32_t feed_flag, int32_t err) {
  if (counter == 0) forget();
  Memory& m = g_memory;
  const int32_t line = stmt->number;
  int32_t result = 1;
  // An error sticks: a later successful change cannot turn -1 back into 0.
  auto note = [&](int32_t r) {
    if (r < 0) result = -1;
    else if (result == 1) result = 0;
  };
  const bool cycle = is(f->word[0], "CYCLE");
  // Must come before the test below: a cycle brought back no longer has ON in field 1, so it goes
  // through cycle_form like a fresh definition.
  if (cycle && f->count > 1 && is(f->word[1], "ON")) {
    if (bring_back_cycle(*f, line, err) < 0) result = -1;
  }
  if (cycle && !(f->count > 1 && (is(f->word[1], "ON") || is(f->word[1], "OFF"))))
    note(cycle_form(*f, line, feed_flag, err));
  if (is(f->word[0], "CUTCOM") && f->count > 1) {
    char* side = f->word[1];
    // After CUTCOM/LEFT and CUTCOM/OFF, CUTCOM/ON becomes CUTCOM/LEFT, since OFF is not
    // remembered.
    if (is(side, "ON")) std::snprintf(side, CLF_WORD, "%s", m.cutcom.c_str());
    if (!is(side, "OFF")) m.cutcom = side;
    if (std::strncmp(side, "undefined", 9) == 0) {
      CLF_errline(err, "line %d**%s", line, side);
      note(-1);
    } else {
      note(0);
    }
  }
  // The field of a text statement is its text, not a word to rename.
  if (CLF_textfields(f->word[0])) return result;
  // The index moves on at the foot of the loop only. After a removal the next field has slid into
  // place i and must be looked at without a step.
  for (int32_t i = 1; i < f->count;) {
    char* w = f->word[i];
    if ((is(w, "IPM") || is(w, "MMPM")) && feed_flag == 0) {
      std::strcpy(w, "FPM");
      note(0);
    } else if ((is(w, "IPR") || is(w, "MMPR")) && feed_flag == 0) {
      std::strcpy(w, "FPR");
      note(0);
    } else if (is(w, "RAPTO")) {
      // RAPTO goes with its value, while DWELL below loses only the word and its value stays.
      remove_fields(*f, i, 2);
      note(0);
      continue;
    } else if (is(w, "DWELL")) {
      remove_fields(*f, i, 1);
      note(0);
      continue;
    } else if (is(w, "ZOFF")) {
      std::strcpy(w, "LENGTH");
      note(0);
    } else if (is(w, "STEP")) {
      std::strcpy(w, "INCR");
      note(0);
    } else if (is(w, "PITCH")) {
      std::strcpy(w, "LEAD");
      note(0);
    } else if (is(w, "TPI")) {
      // Threads per inch become the lead 1/v; no count, or a count of 0, has no lead.
      double v = 0.0;
      const char* count = i + 1 < f->count ? f->word[i + 1] : "";
      std::strcpy(w, "LEAD");
      // The test for 0 comes last, once v has been read, and keeps the division below defined.
      if (count[0] == '\0' || !CLF_isnumber(count) || !CLF_numvalue(count, v) || v == 0.0) {
        CLF_errline(err, "line %d**TPI needs a thread count other than 0", line);
        note(-1);
      } else {
        // A count of 8 gives 0.1250000, trimmed to 0.125.
        std::snprintf(f->word[i + 1], CLF_WORD, "%-.7f", 1.0 / v);
        CLF_trimzero(f->word[i + 1]);
        note(0);
      }
    }
    ++i;
  }
  if (is(f->word[0], "THREAD")) {
    if (f->count == 2 && !is(f->word[1], "OFF") && !is(f->word[1], "ON")) {
      std::strcpy(f->word[1], "ON");
      note(0);
    }
    // TURN and FACE go to the end, in their order.
    CLF_fields moved;
    // Pass 0 copies the other fields and pass 1 adds TURN and FACE: THREAD/TURN,LEAD,0.1 becomes
    // THREAD/LEAD,0.1,TURN. Field 0 is never copied, so the loops start at 1.
    int32_t n = 1;
    for (int pass = 0; pass < 2; ++pass)
      for (int32_t i = 1; i < f->count; ++i) {
        const bool last = is(f->word[i], "TURN") || is(f->word[i], "FACE");
        if (last != (pass == 1)) continue;
        std::strcpy(moved.word[n], f->word[i]);
        std::strcpy(moved.value[n], f->value[i]);
        std::strcpy(moved.synonym[n], f->synonym[i]);
        ++n;
      }
    bool changed = false;
    for (int32_t i = 1; i < f->count; ++i) changed = changed || !is(moved.word[i], f->word[i]);
    if (changed) {
      for (int32_t i = 1; i < f->count; ++i) {
        std::strcpy(f->word[i], moved.word[i]);
        std::strcpy(f->value[i], moved.value[i]);
        std::strcpy(f->synonym[i], moved.synonym[i]);
      }
      note(0);
    }
  }
  return result;
}

// Takes the header from the first line of the source if that starts with the marker, and otherwise
// uses the fallback. The first nonblank character from the seventh on is then replaced by letter:
// "EIA494 C PRI" with B gives "EIA494 B PRI". out needs room for a full line or the fallback; -1
// means that the source could not be read.
int32_t CLF_rs494header(int32_t source, const char* marker, const char* fallback, char letter, char* out) {
  char line[clf_files::kLineLimit + 1];
  int32_t length = 0;
  if (clf_files::rewind(source) != 0 || clf_files::read_line(source, line, length) != 0) return -1;
  while (length > 0 && std::isspace(static_cast<unsigned char>(line[length - 1]))) --length;
  line[length] = '\0';
  const char* t = line;
  while (*t && std::isspace(static_cast<unsigned char>(*t))) ++t;
  const size_t mark = std::strlen(marker);
  const char* rest = nullptr;
  if (std::strncmp(t, marker, mark) == 0) {
    rest = t + mark;
    while (*rest && std::isspace(static_cast<unsigned char>(*rest))) ++rest;
  }
  std::strcpy(out, rest != nullptr && *rest ? rest : fallback);
  // A text shorter than seven characters has no character to replace and stays as it is.
  const size_t n = std::strlen(out);
  for (size_t i = 6; i < n; ++i) {
    if (!std::isspace(static_cast<unsigned char>(out[i]))) {
      out[i] = letter;
      break;
    }
  }
  return 0;
}

void CLF_rs494lathe(const CLF_fields* f, bool& lathe) {
  if (is(f->word[0], "TOOLPATH") && f->count > 2) {
    // Searched from field 4 down, so the rightmost known word decides. If none is found the flag
    // keeps its earlier value.
    for (int32_t i = 4; i >= 1; --i) {
      if (i >= f->count) continue;
      if (CLF_inlist(f->word[i], {"TURN", "THREAD", "GROOVE", "LATHE"})) {
        lathe = true;
        return;
      }
      if (CLF_inlist(f->word[i], {"MILL", "BARREL", "TCUTTER", "DRILL"})) {
        lathe = false;
        return;
      }
    }
  } else if (is(f->word[0], "TLDATA")) {
    lathe = (f->count > 1 && CLF_inlist(f->word[1], {"TURN", "THREAD", "GROOVE"})) ||
            (f->count > 2 && is(f->word[2], "LATHE"));
  }
}

namespace {

// sequence_text is the buffer CLF_aclseq returns, so its result holds only until the next call.
struct AclState {
  int32_t sequence = 0;
  char sequence_text[16];
  int32_t out = -1;
};
AclState g_acl;

// Numbers the writer computes, "%-.7f" without trailing zeros. The buffer holds the text of
// any double (a sign, 309 integer digits, the point and seven decimals), so that no value is
// cut.
std::string number_text(double v) {
  char t[1 + 309 + 1 + 7 + 1];
  std::snprintf(t, sizeof t, "%-.7f", v == 0.0 ? 0.0 : v);  // a negative zero as 0.

  CLF_trimzero(t);
  return t;
}

// Writes one line; a line over 80 characters is cut after the last comma within its first 79
// and continued with "$" on the next (which is cut the same way when it is still too long).
bool write_acl(const std::string& line) {
  constexpr size_t kWidth = 80;
  size_t start = 0;
  while (line.size() - start > kWidth) {
    // The search starts at the 79th character, so a piece with its "$" never exceeds 80. Without a
    // comma the line is cut after 79 characters.
    size_t comma = line.rfind(',', start + kWidth - 2);
    size_t cut = (comma != std::string::npos && comma >= start) ? comma + 1 : start + kWidth - 1;
    std::string piece = line.substr(start, cut - start) + "$";
    if (clf_files::write_line(g_acl.out, piece.data(), static_cast<int32_t>(piece.size())) < 0) return false;
    start = cut;
  }
  return clf_files::write_line(g_acl.out, line.data() + start, static_cast<int32_t>(line.size() - start)) >= 0;
}

// The number counts towards the 80 characters, and continuation lines get none of their own.
bool numbered(const std::string& text) { return write_acl(CLF_aclseq(nullptr) + text); }

std::string trimmed(const char* t, size_t n) {
  size_t b = 0;
  while (b < n && std::isspace(static_cast<unsigned char>(t[b]))) ++b;
  while (n > b && std::isspace(static_cast<unsigned char>(t[n - 1]))) --n;
  return std::string(t + b, n - b);
}

// Three values, in the lathe order y, z, x when the flag is set.
void triple(std::string& line, const double v[3], bool lathe, bool comma_first) {
  // lathe serves as the row index: 0 gives x, y, z and 1 gives y, z, x.
  const int order[2][3] = {{0, 1, 2}, {1, 2, 0}};
  for (int i = 0; i < 3; ++i) {
    if (comma_first || i > 0) line += ',';
    line += number_text(v[order[lathe][i]]);
  }
}


}  // namespace

const char* CLF_aclseq(const CLF_stmt*) {
  // Numbers run 2, 4, 6 and so on. After 65534 comes 65536, which is over the limit and is written
  // as 65536 % 65534 = 2.
  g_acl.sequence += 2;
  int32_t s = g_acl.sequence > 65535 ? g_acl.sequence % 65534 : g_acl.sequence;
  std::snprintf(g_acl.sequence_text, sizeof g_acl.sequence_text, "%d ", s);
  return g_acl.sequence_text;
}

// A statement with an error is usually reported and skipped and the result becomes -1, while a
// failed write or a failed normalisation ends the conversion at once.
int32_t CLF_aclclf(CLF_line* list, const CLF_voc* voc, const CLF_syn* syns, int32_t source, int32_t out,
                   int32_t feed_flag, int32_t err) {
  g_acl = AclState{};
  g_acl.out = out;
  char header[clf_files::kLineLimit + 16];
  if (CLF_rs494header(source, "$$ACL", "EIA494 B PRI", 'B', header) < 0) return -1;
  if (!write_acl(std::string("HEADER/'") + header + "'")) return -1;
  bool lathe = false, thread = false, multiaxis = false;
  double last[6] = {};
  int32_t result = 0, last_class = 0, counter = 0;
  static CLF_work w;
  static CLF_fields circle;
  for (const CLF_line *node = list, *next = nullptr; node; node = next) {
    int32_t position;
    const int32_t ok = CLF_worksplit(node, syns, &w, &position, err);
    // Taken before ok is tested, so that the loop can step past a statement that failed to split.
    next = w.stmt.next;
    CLF_fields& f = w.fields;
    if (ok < 0) {
      result = -1;
      continue;
    }
    // Done before the class test, so a statement that produces no output can still switch the
    // coordinate order.
    CLF_rs494lathe(&f, lathe);
    const int32_t cls = CLF_aptclass(f.word[0]);
    last_class = cls;
    if (cls == -1) continue;
    if (!CLF_majorknown(voc, &w, err)) {
      result = -1;
      continue;
    }
    // A rapid move ends threading, so THREAD/OFF has to be written ahead of it.
    if (is(f.word[0], "RAPID") && thread) {
      thread = false;
      if (!numbered("THREAD/OFF")) return -1;
    }
    const int32_t norm = CLF_aclnorm(&f, &w.stmt, counter++, feed_flag, err);
    if (norm < 0) return -1;
    // Statements other than motion are written from their text, which must therefore match the
    // changed fields.
    if (norm == 0) CLF_recbld(&f, &w.stmt);
    std::string line;
    if (cls == 3000) {
      // A circle that is not followed by its motion writes nothing.
      if (!CLF_circlemotion(next, syns)) continue;
      std::memcpy(&circle, &f, sizeof circle);
      double point[6], centre[3], axis[3];
      const CLF_line *previous = nullptr, *current = node;
      if (CLF_aptcircle(-1, err, syns, 0, &circle, last, point, centre, axis, &previous, &current) < 0) {
        result = -1;
        continue;
      }
      line = "ARC/";
      triple(line, centre, lathe, false);
      triple(line, axis, lathe, true);
      triple(line, point, lathe, true);
      if (!numbered(line)) return -1;
      CLF_getstmt(&w.stmt, current);
      // Carries on after the statement current points to, so that points covered by the arc are
      // not written again as GOTO.
      next = w.stmt.next;
      continue;
    }
    if (cls == 5000) {
      const int32_t nv = CLF_motvalues(&f);
      if (nv == 0) {
        CLF_errline(err, "line %d**Warning:non-std GOTO format, ignored", w.stmt.number);
        continue;
      }
      if (!CLF_motnumbers(&f, w.stmt.number, err)) {
        result = -1;
        continue;
      }
      // MULTAX is written only when the number of values changes between 3 and 6, and always ahead
      // of the point it applies to.
      if (nv == 6 && !multiaxis) {
        multiaxis = true;
        if (!numbered("MULTAX/ON")) return -1;
      } else if (nv == 3 && multiaxis) {
        multiaxis = false;
        if (!numbered("MULTAX/OFF")) return -1;
      }
      double point[6];
      CLF_aptpoint(point, last, &f);
      std::memcpy(last, point, sizeof last);
      line = "GOTO/";
      triple(line, point, lathe, false);
      if (nv == 6)
        for (int i = 3; i < 6; ++i) line += "," + number_text(point[i]);
      if (!numbered(line)) return -1;
      continue;
    }
    const char* m = f.word[0];
    const bool text = CLF_inlist(m, {"PARTNO", "HEADER", "BRANCH", "CALSUB", "DEFSUB", "ENDLP", "LABEL",
                                  "PARTOP", "PPRINT", "REMARK", "INSERT", "MACH"}) ||
                      (is(m, "DISPLY") && !is(f.word[1], "ON") && !is(f.word[1], "OFF"));
    if (text) {
      const char* t = w.stmt.text;
      // Limits the split position to the text length, so a statement that has only its major word
      // leaves an empty rest.
      size_t at = static_cast<size_t>(position) < std::strlen(t) ? static_cast<size_t>(position) : std::strlen(t);
      line = trimmed(t, at);
      const std::string rest = trimmed(t + at, std::strlen(t + at));
      // The slash is added only if the part before the text has none: PPRINT with ROUGHING becomes
      // PPRINT/'ROUGHING'.
      if (!rest.empty()) line += (line.find('/') == std::string::npos ? "/'" : "'") + rest + "'";
    } else {
      bool written = true;
      // All fields are checked before the statement is dropped, so every bad one is reported.
      for (int32_t i = 1; i < f.count; ++i) {
        if (CLF_isnumber(f.word[i])) {
          if (!CLF_numwhole(f.word[i])) {
            CLF_errline(err, "line %d**not a number in field %d: %s", w.stmt.number, i + 1, f.word[i]);
            written = false;
          }
        } else if (CLF_voc_find(voc, f.word[i]) == nullptr) {
          // The 3 extra characters are two quotes and the terminating zero. A word too long for
          // them is reported as unknown.
          if (CLF_inlist(m, {"LOOP", "PROGLG", "MACHIN"}) && std::strlen(f.word[i]) + 3 <= CLF_WORD) {
            char quoted[CLF_WORD];
            std::snprintf(quoted, sizeof quoted, "'%s'", f.word[i]);
            std::strcpy(f.word[i], quoted);
            CLF_recbld(&f, &w.stmt);
          } else {
            CLF_errline(err, "line %d**unknown minor word: %s", w.stmt.number, f.word[i]);
            written = false;
          }
        }
      }
      if (!written) {
        result = -1;
        continue;
      }
      line = trimmed(w.stmt.text, std::strlen(w.stmt.text));
    }
    if (!numbered(line)) return -1;
    if (is(m, "THREAD")) {
      // THREAD with parameters needs a THREAD/ON line after it; THREAD/ON or THREAD/OFF alone only
      // sets the flag that a later RAPID tests.
      if (f.count > 2) {
        thread = true;
        if (!numbered("THREAD/ON")) return -1;
      } else if (f.count == 2) {
        thread = !is(f.word[1], "OFF");
      }
    }
  }
  // Adds the missing end when the last statement read was not of class 14000, even if earlier
  // statements failed.
  if (last_class != 14000 && !numbered("FINI")) return -1;
  return result;
}
