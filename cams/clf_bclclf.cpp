/*
 * Writes the statement list as 32-bit words, one statement at a time. The writer loop splits and
 * classifies a statement, puts its major word, then lets the post command, motion, circle or text
 * branch append data words. The helpers share the one State g: the writer must reset it first, the
 * put functions fill its word buffer, and flush sends and empties it. A faulty statement sets
 * g.result to -1 and the loop goes on, while a failed write ends the run at once. Because of the
 * shared state, two conversions must not run at the same time.
 */
#include "cams/clf_bclclf.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cams/clf_aclclf.h"
#include "cams/clf_aptclf.h"
#include "cams/clf_files.h"

namespace {

constexpr uint32_t kUnknown = 0xFFFFFFFFu;
constexpr double kDirection = 1073741824.0;  // 2^30, the factor of direction components
// The words of one statement: at most a major word and 49 fields, each at most a minor word,
// a number word and the 33 text words of 131 characters; or the 250 words of a text.
constexpr int32_t kStatementWords = 2048;

bool is(const char* w, const char* x) { return std::strcmp(w, x) == 0; }

// 65535 stays as it is, 65536 becomes 2 and 65537 becomes 3.
uint32_t sequence_of(int32_t s) { return static_cast<uint32_t>(s > 65535 ? s % 65534 : s) & 0xFFFFu; }

struct State {
  double scale = 10000.0;
  double one_shot = 0.0;
  // Set by the number after SCALE and used up by the next ordinary number of a post command, even
  // if that stands in a later statement; points use scale alone.
  bool one_shot_pending = false;
  uint32_t words[kStatementWords];
  int32_t count = 0;
  int32_t out = -1;
  int32_t err = -1;
  int32_t line = 0;
  int32_t result = 0;
};
State g;

void put(uint32_t w) {
  if (g.count < kStatementWords) g.words[g.count++] = w;
}

// Text words: four characters each in text order, the last padded with blanks.
void put_text(const char* t, size_t n) {
  for (size_t i = 0; i < n; i += 4) {
    // "ABCDE" gives 0x41424344 and 0x45202020.
    uint32_t w = 0;
    for (size_t k = 0; k < 4; ++k)
      w = (w << 8) | static_cast<unsigned char>(i + k < n ? t[i + k] : ' ');
    put(w);
  }
}

// A number word of v times the factor; a product beyond the 32-bit range is reported.
void put_number(double v, double factor, const char* text) {
  const double p = v * factor;
  // The comparison is negated so that a NaN product takes the error path too.
  if (!(std::fabs(p) < 2147483648.0)) {
    char shown[32];
    // Callers with a computed value pass an empty text, and the message then shows the value
    // itself.
    if (text[0] == '\0') std::snprintf(shown, sizeof shown, "%g", v);
    CLF_errline(g.err, "line %d**value out of range for a number word: %s", g.line, text[0] ? text : shown);
    g.result = -1;
    // The zero holds the word's place, so the data words after it keep their positions.
    put(0);
    return;
  }
  put(CLF_bclnumber(p));
}

// The words written, most significant byte first.
bool flush() {
  for (int32_t i = 0; i < g.count; ++i) {
    const uint32_t w = g.words[i];
    g.words[i] = (w >> 24) | ((w >> 8) & 0xFF00u) | ((w << 8) & 0xFF0000u) | (w << 24);
  }
  // The count is cleared before the write, so the next statement starts with an empty buffer
  // whatever the write returns. Having no words counts as success.
  const int32_t n = g.count;
  g.count = 0;
  return n == 0 || clf_files::write_words(g.out, n, reinterpret_cast<const int32_t*>(g.words)) >= 0;
}

void put_point(const double v[3], double factor, bool lathe) {
  // With lathe set, the point (1, 2, 3) goes out as 2, 3, 1.
  const int order[2][3] = {{0, 1, 2}, {1, 2, 0}};
  for (int i = 0; i < 3; ++i) put_number(v[order[lathe][i]], factor, "");
}

// The data words of a post command's fields.
void post_fields(const CLF_fields& f, const CLF_voc* voc, const CLF_stmt& stmt) {
  const char* m = f.word[0];
  const bool texts = CLF_inlist(m, {"BRANCH", "CALSUB", "DEFSUB", "ENDLP", "LABEL", "LOOP", "PARTOP", "PROGLG", "MACHIN"});
  for (int32_t i = 1; i < f.count; ++i) {
    const char* w = f.word[i];
    const char* before = f.word[i - 1];
    if (CLF_isnumber(w)) {
      // An empty field passes the number test but gives no word.
      if (w[0] == '\0') continue;
      double v;
      if (!CLF_numvalue(w, v)) {
        CLF_errline(g.err, "line %d**not a number in field %d: %s", stmt.number, i + 1, w);
        g.result = -1;
        put(kUnknown);
        continue;
      }
      // The new resolution is written unscaled and then becomes the factor: after RESOLN/1000 a
      // 2.5 is written as 2500.
      if (is(m, "RESOLN") || (is(m, "UNITS") && is(before, "OUT"))) {
        put_number(v, 1.0, w);
        g.scale = v;
      } else if (is(before, "SCALE")) {
        // With the factor at 10000, the numbers in SCALE,100,1.5,2 are written as 100, 150 and
        // 20000.
        put_number(v, 1.0, w);
        g.one_shot = v;
        g.one_shot_pending = true;
      } else if (g.one_shot_pending) {
        put_number(v, g.one_shot, w);
        g.one_shot_pending = false;
      } else {
        put_number(v, g.scale, w);
      }
      continue;
    }
    // Even in these commands a word that the vocabulary has is written as a minor word; the others
    // become text.
    if (texts && CLF_voc_find(voc, w) == nullptr) {
      const size_t n = std::strlen(w);
      // Except in MACHIN, text is preceded by the IDSTRG word and its length, scaled like other
      // numbers: at factor 10000, PART1 gives IDSTRG, 50000 and two text words.
      if (!is(m, "MACHIN")) {
        const uint32_t id = CLF_bclminor("IDSTRG", voc, &stmt, g.err);
        put(id);
        if (id == kUnknown) {
          g.result = -1;
          continue;
        }
        put_number(static_cast<double>(n), g.scale, w);
      }
      put_text(w, n);
      continue;
    }
    const uint32_t minor = CLF_bclminor(w, voc, &stmt, g.err);
    if (minor == kUnknown) g.result = -1;
    put(minor);
  }
}


}  // namespace

uint32_t CLF_bclnumber(double v) {
  const double t = std::trunc(v);
  // Values outside the range saturate. Exactly -2147483648 also lands here and still gets its
  // correct word, 0x80000000.
  if (!(std::fabs(t) < 2147483648.0)) return t < 0 ? 0x80000000u : 0x7FFFFFFFu;
  return static_cast<uint32_t>(static_cast<int32_t>(t));
}

uint32_t CLF_bclmajor(uint32_t preset, int32_t sequence, const char* word, const CLF_voc* voc,
                      const CLF_stmt* stmt, int32_t err) {
  uint32_t high = preset;
  // FINI, motions and circles have classes above 2000, so their preset is the whole high half and
  // nothing is looked up. A post command with code 1000, preset 0x8000 and sequence 4 gives
  // 0x83E80004.
  if (CLF_aptclass(word) <= 2000) {
    const CLF_voc* e = CLF_voc_find(voc, word);
    if (e == nullptr) {
      CLF_errline(err, "line %d**unknown major word: %s", stmt->number, word);
      return kUnknown;
    }
    high += static_cast<uint32_t>(e->code);
  }
  return ((high & 0xFFFFu) << 16) | sequence_of(sequence);
}

uint32_t CLF_bclminor(const char* word, const CLF_voc* voc, const CLF_stmt* stmt, int32_t err) {
  const CLF_voc* e = CLF_voc_find(voc, word);
  if (e == nullptr) {
    CLF_errline(err, "line %d**unknown minor word: %s", stmt->number, word);
    return kUnknown;
  }
  return 0x7FFF0000u + static_cast<uint32_t>(e->code);
}

int32_t CLF_bclclf(CLF_line* list, const CLF_voc* voc, const CLF_syn* syns, int32_t source, int32_t out,
                   int32_t feed_flag, int32_t err) {
  g.scale = 10000.0;
  g.one_shot = 0.0;
  g.one_shot_pending = false;
  g.count = 0;
  g.out = out;
  g.err = err;
  g.result = 0;
  char header[clf_files::kLineLimit + 16];
  // The header is made from the source channel, which must therefore still be open.
  if (CLF_rs494header(source, "$$BCL", "EIA494 A PRI", 'A', header) < 0) return -1;
  put_text(header, std::strlen(header));
  if (!flush()) return -1;
  bool lathe = false, thread = false;
  double last[6] = {};
  int32_t last_class = 0, last_number = 0, counter = 0;
  static CLF_work w;
  static CLF_fields circle;
  for (const CLF_line *node = list, *next = nullptr; node; node = next) {
    int32_t position;
    const int32_t ok = CLF_worksplit(node, syns, &w, &position, err);
    // Taken before the checks, so that each continue below moves on to a following statement.
    next = w.stmt.next;
    CLF_fields& f = w.fields;
    const int32_t k = w.stmt.number;
    g.line = k;
    last_number = k;
    if (ok < 0) {
      g.result = -1;
      continue;
    }
    CLF_rs494lathe(&f, lathe);
    const int32_t cls = CLF_aptclass(f.word[0]);
    last_class = cls;
    if (cls == -1) continue;
    if (is(f.word[0], "UNITS") && f.count > 1) {
      if (is(f.word[1], "INCHES")) g.scale = 10000.0;
      else if (is(f.word[1], "MM")) g.scale = 1000.0;
    }
    // RAPID ends an active thread, and THREAD with OFF goes out first as a record of its own.
    // Statement k has sequence 2k-2 and inserted words take the odd numbers beside it: for k = 3
    // the OFF record has 3, RAPID itself 4.
    if (is(f.word[0], "RAPID") && thread) {
      thread = false;
      const uint32_t major = CLF_bclmajor(0x8000u, 2 * k - 3, "THREAD", voc, &w.stmt, err);
      const uint32_t off = CLF_bclminor("OFF", voc, &w.stmt, err);
      if (major == kUnknown || off == kUnknown) {
        g.result = -1;
        continue;
      }
      put(major);
      put(off);
      if (!flush()) return -1;
    }
    if (CLF_aclnorm(&f, &w.stmt, counter++, feed_flag, err) < 0) g.result = -1;
    int32_t values = 0;
    if (cls == 5000) {
      values = CLF_motvalues(&f);
      if (values == 0) {
        CLF_errline(err, "line %d**Warning:non-std GOTO format, ignored", k);
        continue;
      }
      if (!CLF_motnumbers(&f, k, err)) {
        g.result = -1;
        continue;
      }
    }
    if (cls == 3000 && !CLF_circlemotion(next, syns)) continue;
    const uint32_t preset = cls == 5000 ? (values == 6 ? 0x9201u : 0x9001u) : cls == 3000 ? 0x9100u : 0x8000u;
    const uint32_t major = CLF_bclmajor(preset, 2 * k - 2, f.word[0], voc, &w.stmt, err);
    if (major == kUnknown) {
      g.result = -1;
      continue;
    }
    const char* m = f.word[0];
    const bool text = CLF_inlist(m, {"PARTNO", "HEADER", "PPRINT", "REMARK", "INSERT", "MACH"}) ||
                      (is(m, "DISPLY") && !is(f.word[1], "ON") && !is(f.word[1], "OFF"));
    // HEADER goes out as bare text, without a major word.
    if (!(text && is(m, "HEADER"))) put(major);
    if (text) {
      // The text is taken from the statement itself, not from its split fields, and loses its
      // trailing blanks before the padding to whole words.
      const char* t = w.stmt.text + position;
      size_t n = std::strlen(t);
      while (n > 0 && std::isspace(static_cast<unsigned char>(t[n - 1]))) --n;
      put_text(t, n);
    } else if (cls == 2000) {
      post_fields(f, voc, w.stmt);
    } else if (cls == 5000) {
      double point[6];
      // Values the statement omits come from last, and GODLTA adds to it, so last has to follow
      // the motions in list order.
      CLF_aptpoint(point, last, &f);
      std::memcpy(last, point, sizeof last);
      put_point(point, g.scale, lathe);
      if (values == 6)
        for (int i = 3; i < 6; ++i) put_number(point[i], kDirection, "");
    } else if (cls == 3000) {
      // A copy is handed over because CLF_aptcircle replaces the fields with those of the run's
      // last motion.
      std::memcpy(&circle, &f, sizeof circle);
      double point[6], centre[3], axis[3];
      const CLF_line *previous = nullptr, *current = node;
      if (CLF_aptcircle(-1, err, syns, 0, &circle, last, point, centre, axis, &previous, &current) < 0) {
        // Drops the major word already put, which would otherwise go out with the next statement.
        // next still points just behind the CIRCLE, so its motions are then handled as ordinary
        // ones.
        g.count = 0;
        g.result = -1;
        continue;
      }
      put_point(centre, g.scale, lathe);
      put_point(axis, kDirection, lathe);
      put_point(point, g.scale, lathe);
      if (!flush()) return -1;
      // The circle's record covers the motions up to current, so the loop resumes behind them.
      CLF_getstmt(&w.stmt, current);
      last_number = w.stmt.number;
      next = w.stmt.next;
      continue;
    }
    if (!flush()) return -1;
    if (is(m, "THREAD")) {
      // With more than one field, THREAD is followed by a second record, THREAD with ON. With a
      // single field it just sets or clears the mode that RAPID ends.
      if (f.count > 2) {
        thread = true;
        const uint32_t again = CLF_bclmajor(0x8000u, 2 * k - 1, "THREAD", voc, &w.stmt, err);
        const uint32_t on = CLF_bclminor("ON", voc, &w.stmt, err);
        if (again == kUnknown || on == kUnknown) g.result = -1;
        put(again);
        put(on);
        if (!flush()) return -1;
      } else if (f.count == 2) {
        thread = !is(f.word[1], "OFF");
      }
    }
  }
  // Without a closing FINI its word is added under the odd number after the last statement: 19 if
  // that was statement 10.
  if (last_class != 14000) {
    put((0x8000u << 16) | sequence_of(2 * last_number - 1));
    if (!flush()) return -1;
  }
  return g.result;
}
