/*
 * Turns a statement list into binary records of 32-bit words. CLF_aptclf splits one statement at a
 * time, picks a record class from its major word and writes a source-line record ahead of the
 * statement's own record. Records are built in the one buffer of g: start opens a record, the put_
 * functions append to it and flush writes it, so two records cannot be built at once. CIRCLE goes
 * with the motions after it to CLF_aptcircle, which merges arcs of the same circle into chord
 * points and moves the loop past them. The array last carries the tool position from motion to
 * motion.
 */
#include "cams/clf_aptclf.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cams/clf_files.h"
#include "cams/mtx3.h"
#include "cams/vec3.h"

namespace {

// Size of the record buffer. The put_ functions do not check it. The largest motion record, three
// points of six values, takes 8 + 36 = 44 words, so the limit matters only for post commands,
// whose length follows the statement.
constexpr int kRecordWords = 100;
constexpr double kTwoPi = 6.283185307179586;

// Module state of one writer run (the writer is not re-entrant).
struct State {
  int32_t buffer[kRecordWords];
  int32_t used = 0;  // words stored, word 0 included
  int32_t sequence = 1;
  int32_t out = -1;
  int32_t multiaxis = 0;  // set by the first motion with six values
  // Stays true for the rest of the run. A post command gives -1 both for a faulty field and for a
  // failed write, and this flag tells the main loop which of them must stop it.
  bool write_failed = false;
  char line_text[8];  // line number x 10, right-aligned
  int32_t line_x10 = 0;
};
State g;

void set_line(int32_t line) {
  int64_t x10 = static_cast<int64_t>(line) * 10;
  g.line_x10 = static_cast<int32_t>(x10 > INT32_MAX ? INT32_MAX : x10);
  char t[32];
  std::snprintf(t, sizeof t, "%8lld", static_cast<long long>(x10 % 100000000));
  std::memcpy(g.line_text, t, 8);
}

// Word 0 is left free for the length, which flush knows only at the end; word 1 is the sequence
// number and word 2 the class. The body therefore starts at word 3.
void start(int32_t cls) {
  g.used = 1;
  g.buffer[g.used++] = g.sequence;
  g.buffer[g.used++] = cls;
}
void put_word(int32_t w) { g.buffer[g.used++] = w; }
void put_double(double d) {
  std::memcpy(&g.buffer[g.used], &d, 8);
  g.used += 2;
}
// A vocabulary word takes two words, as a double does, so the items of a record keep one size. The
// leading 0 marks it, with the code in the second word.
void put_vocab(int32_t code) {
  put_word(0);
  put_word(code);
}
void put_text8(const char* t8) {
  std::memcpy(&g.buffer[g.used], t8, 8);
  g.used += 2;
}

// Writes the record built in the buffer; false when the write failed.
bool flush() {
  // The length is in bytes and counts word 0 itself: a source-line record of 8 words has 32 here.
  // The sequence rises only here, so a record given up before flush leaves no gap in the numbers.
  g.buffer[0] = g.used * 4;
  ++g.sequence;
  if (clf_files::write_words(g.out, g.used, g.buffer) < 0) g.write_failed = true;
  return !g.write_failed;
}

// Source-line record: word 3 the given line x 10, the text of the current line.
bool source_line(int32_t x10, const char* text8) {
  start(1000);
  put_word(x10);
  put_word(0);
  put_word(0);
  put_text8(text8);
  return flush();
}
bool source_line() { return source_line(g.line_x10, g.line_text); }

bool multiaxis_record() {
  start(9000);
  put_word(2);
  put_vocab(1);
  return flush();
}

bool fini_record() {
  start(14000);
  return flush();
}

// The points lie six doubles apart whatever per_point is; with per_point 3 the last three of each
// are passed over. The caller must therefore fill groups with a stride of six.
bool motion_record(int32_t subtype, const double* points, int32_t npoints, int32_t per_point) {
  start(5000);
  put_word(subtype);
  for (int i = 0; i < 4; ++i) put_word(0);
  for (int32_t p = 0; p < npoints; ++p)
    for (int32_t k = 0; k < per_point; ++k) put_double(points[6 * p + k]);
  return flush();
}

bool is_number(const char* f) { return CLF_isnumber(f); }

double number(const char* f) { return std::strtod(f, nullptr); }

int32_t motion_values(const CLF_fields& f) { return CLF_motvalues(&f); }

// Text items: the text cut into pieces of six characters, each with two blanks.
void put_text_items(const char* text, size_t n, bool pad) {
  // Text beyond the record limit is dropped without a message. A post command starts its text at
  // word 4, so (100 - 4) / 2 = 48 items, or 288 characters, fit.
  for (size_t i = 0; i < n && g.used + 2 <= kRecordWords; i += 6) {
    char item[8];
    std::memset(item, ' ', 8);
    std::memcpy(item, text + i, n - i < 6 ? n - i : 6);
    put_text8(item);
  }
  // Short text is filled with blank items up to 26 words, which from word 4 makes 11 items or 66
  // characters. Longer text is left as it is.
  if (pad) {
    char blanks[8];
    std::memset(blanks, ' ', 8);
    while (g.used < 26) put_text8(blanks);
  }
}

size_t trimmed(const char* t, size_t n) {
  while (n > 0 && t[n - 1] == ' ') --n;
  return n;
}

using Work = CLF_work;

int32_t split(const CLF_line* line, const CLF_syn* syns, Work& w, int32_t& position, int32_t err) {
  return CLF_worksplit(line, syns, &w, &position, err);
}

bool motion_numbers(const CLF_fields& f, int32_t line, int32_t err) { return CLF_motnumbers(&f, line, err); }

// Post command record of a split statement.
int32_t post_command(const Work& w, int32_t position, int32_t code, const CLF_voc* voc, int32_t err) {
  const CLF_fields& f = w.fields;
  const char* m = f.word[0];
  int32_t result = 0;
  start(2000);
  put_word(code);
  bool text = !std::strcmp(m, "PARTNO") || !std::strcmp(m, "PPRINT") || !std::strcmp(m, "REMARK") ||
              !std::strcmp(m, "IDENT") || !std::strcmp(m, "INSERT") || !std::strcmp(m, "MACH") ||
              (!std::strcmp(m, "DISPLY") && std::strcmp(f.word[1], "ON") && std::strcmp(f.word[1], "OFF"));
  const char* after = w.stmt.text + position;
  int32_t first_field = 1;
  // These statements carry free text, so the raw statement text after the major word is used and
  // the split fields are ignored.
  if (text) {
    size_t n = trimmed(after, std::strlen(after));
    put_text_items(after, n, true);
    return flush() ? 0 : -1;
  }
  // The first field is a name, written as text up to the first comma; the remaining fields then
  // follow as numbers or minor words. The blank filling is used only when no such field follows,
  // since it would otherwise stand between name and fields.
  if (!std::strcmp(m, "MACHIN")) {
    const char* comma = std::strchr(after, ',');
    size_t n = trimmed(after, comma ? static_cast<size_t>(comma - after) : std::strlen(after));
    put_text_items(after, n, f.count <= 2);
    first_field = 2;
  }
  for (int32_t i = first_field; i < f.count; ++i) {
    if (g.used + 2 > kRecordWords) {
      CLF_errline(err, "line %d**too many fields for one record", w.stmt.number);
      return -1;
    }
    const char* field = f.word[i];
    // An empty field passes as a number and is written as 0.0, which keeps the later fields in
    // their places.
    if (is_number(field)) {
      double v;
      if (!CLF_numvalue(field, v)) {
        CLF_errline(err, "line %d**not a number in field %d: %s", w.stmt.number, i + 1, field);
        result = -1;
        continue;
      }
      put_double(v);
      continue;
    }
    const CLF_voc* e = CLF_voc_find_minor(voc, field);
    if (e == nullptr) {
      CLF_errline(err, "line %d**unknown minor word: %s", w.stmt.number, field);
      result = -1;
      continue;
    }
    if (e->code < 1 || e->code > 1200) {
      // The reader of the file would take such a word for a number.
      CLF_errline(err, "line %d**minor word code %d outside 1 to 1200: %s", w.stmt.number, e->code, field);
      result = -1;
      continue;
    }
    put_vocab(e->code);
  }
  if (!flush()) return -1;
  return result;
}

}  // namespace

// CLF_getmajor must run first: it fills the statement and the major word and gives the position
// from which CLF_getfields reads on.
int32_t CLF_worksplit(const CLF_line* line, const CLF_syn* syns, CLF_work* w, int32_t* position, int32_t err) {
  *position = CLF_getmajor(line, syns, &w->major, &w->stmt);
  return CLF_getfields(&w->stmt, syns, &w->major, *position, -1, &w->fields, err);
}

bool CLF_majorknown(const CLF_voc* voc, const CLF_work* w, int32_t err) {
  if (CLF_voc_find(voc, w->fields.word[0]) != nullptr) return true;
  CLF_errline(err, "line %d**unknown major word: %s", w->stmt.number, w->fields.word[0]);
  return false;
}

// The count includes the major word, so 4 fields mean three values and 7 mean six. Any other count
// gives 0, which callers treat as no usable motion.
int32_t CLF_motvalues(const CLF_fields* f) { return f->count == 4 ? 3 : f->count == 7 ? 6 : 0; }

// Looks only at which characters occur and how often, not at their order: "1-2", "-" and the empty
// text pass here. CLF_numwhole makes the stricter check, so a malformed number is reported as such
// and not as an unknown word.
bool CLF_isnumber(const char* f) {
  int dots = 0, minus = 0, plus = 0;
  for (const char* c = f; *c; ++c) {
    if (*c == '.') ++dots;
    else if (*c == '-') ++minus;
    else if (*c == '+') ++plus;
    else if (*c < '0' || *c > '9') return false;
  }
  return dots <= 1 && minus <= 1 && plus <= 1;
}

bool CLF_numwhole(const char* f) {
  if (f[0] == '\0') return true;
  // Digits, "." and the signs at most once each: the text reads whole when a sign can only
  // stand first and a digit is there.
  bool digit = false;
  for (const char* c = f; *c; ++c) {
    if ((*c == '-' || *c == '+') && c != f) return false;
    if (*c >= '0' && *c <= '9') digit = true;
  }
  return digit;
}

// The empty text counts as 0.0 and succeeds. On failure value is 0.0 too, so the return value must
// be tested.
bool CLF_numvalue(const char* f, double& value) {
  value = 0.0;
  if (!CLF_numwhole(f)) return false;
  if (f[0] != '\0') value = std::strtod(f, nullptr);
  return true;
}

// Goes through all fields even after a fault, so one call reports each bad field. A negative err
// makes the check silent. A field whose value text is not empty is refused even when its word is a
// number.
bool CLF_motnumbers(const CLF_fields* f, int32_t line, int32_t err) {
  bool ok = true;
  for (int32_t i = 1; i < f->count; ++i) {
    if (!CLF_isnumber(f->word[i]) || !CLF_numwhole(f->word[i]) || f->value[i][0]) {
      if (err >= 0) CLF_errline(err, "line %d**not a number in field %d: %s", line, i + 1, f->word[i]);
      ok = false;
    }
  }
  return ok;
}

// Tests only the number of values and their form, not the major word; CLF_aptcircle itself insists
// on GOTO or GODLTA.
bool CLF_circlemotion(const CLF_line* next, const CLF_syn* syns) {
  static Work m;
  int32_t position;
  // Looking ahead at the motion: its own faults are reported when the loop reaches it.
  return next != nullptr && split(next, syns, m, position, -1) == 0 && motion_values(m.fields) != 0 &&
         motion_numbers(m.fields, 0, -1);
}

// Gives the record class, or -1 for words that produce no record. A word not listed here falls to
// 2000, so an unknown word is found only by the vocabulary lookup that follows.
int32_t CLF_aptclass(const char* m) {
  if (!std::strcmp(m, "FINI")) return 14000;
  if (!std::strcmp(m, "FROM") || !std::strcmp(m, "GODLTA") || !std::strcmp(m, "GOTO")) return 5000;
  if (!std::strcmp(m, "CIRCLE")) return 3000;
  static const char* none[] = {"MSYS",  "PAINT", "TOOLPATH", "TLDATA", "END-OF-PATH", "SYN",
                               "ARROW", "COLOR", "WHITE",    "YELLOW", "BLUE",        "CYAN",
                               "GREEN", "MAGENT", "FEED",    "LINNO",  "PATH",        "PATTRN",
                               "PRINT", "RED",   "SIL",      "SPEED",  "VIEW",        "MULTAX"};
  for (const char* w : none)
    if (!std::strcmp(m, w)) return -1;
  return 2000;
}

// Values absent from the statement are taken from last, so a three-value motion keeps the previous
// tool axis. The fields are changed as well when the statement is a GODLTA.
void CLF_aptpoint(double point[6], const double last[6], CLF_fields* f) {
  int32_t n = f->count - 1;
  if (n > 6) n = 6;
  for (int i = 0; i < 6; ++i) point[i] = i < n ? number(f->word[i + 1]) : last[i];
  if (!std::strcmp(f->word[0], "GODLTA")) {
    // Only the three coordinates are increments; values four to six are taken as they stand. With
    // last at 10,0,0, GODLTA/1,2,3 becomes GOTO with 11.0000000, 2.0000000 and 3.0000000.
    for (int i = 0; i < 3 && i < n; ++i) point[i] = last[i] + point[i];
    for (int i = 0; i < n; ++i) std::snprintf(f->word[i + 1], CLF_WORD, "%-.7f", point[i]);
    std::strcpy(f->word[0], "GOTO");
  }
}

namespace {

// Angle of a plane direction in [0, 2 pi); a direction of length 0 counts as 3 pi / 2.
double plane_angle(const double d[3]) {
  if (d[0] == 0.0 && d[1] == 0.0) return 1.5 * M_PI;
  double a = std::atan2(d[1], d[0]);
  if (a < 0) a += kTwoPi;
  // A tiny negative angle plus 2 pi can round to 2 pi itself; this brings it back to 0 and keeps
  // the range half open.
  if (a >= kTwoPi) a -= kTwoPi;
  return a;
}

struct Circle {
  double c[3], a[3], r, ti, to;
  bool axis_ok;
};

// Field order is centre, axis, radius, tolerance and the share of the tolerance that lies inside
// the circle. Absent fields count as 0. The axis is reversed here, which sets the sense in which
// CLF_aptcircle measures sweeps.
Circle circle_of(const CLF_fields& f) {
  double v[9] = {};
  for (int i = 0; i < 9; ++i) v[i] = i + 1 < f.count ? number(f.word[i + 1]) : 0.0;
  Circle k{};
  for (int i = 0; i < 3; ++i) k.c[i] = v[i];
  double neg[3] = {-v[3], -v[4], -v[5]}, len;
  k.axis_ok = VEC3_unitize(neg, 1e-10, &len, k.a) == 1;
  k.r = std::fabs(v[6]);
  double tol = std::fabs(v[7]);
  // A tolerance of 0.01 with a share of 0.25 gives 0.0025 inside and 0.0075 outside. A share above
  // 1 makes the outer part negative, which the chord check in CLF_aptcircle turns down.
  k.ti = std::fabs(v[8]) * tol;
  k.to = tol - k.ti;
  return k;
}

// Compares exactly, without a tolerance: arcs merge only when their statements give the same
// numbers. The spelling may differ, as 1.0 and 1.00 read alike.
bool same_circle(const Circle& x, const Circle& y) {
  for (int i = 0; i < 3; ++i)
    if (x.c[i] != y.c[i] || x.a[i] != y.a[i]) return false;
  return x.r == y.r && x.ti == y.ti && x.to == y.to;
}

}  // namespace

int32_t CLF_aptcircle(int32_t out, int32_t err, const CLF_syn* syns, int32_t multiaxis,
                      CLF_fields* circle, double last[6], double point[6], double centre[3],
                      double axis[3], const CLF_line** previous, const CLF_line** current) {
  const int32_t circle_line = (*current)->number;
  char circle_text[8];
  std::memcpy(circle_text, g.line_text, 8);
  Circle k = circle_of(*circle);
  for (int i = 0; i < 3; ++i) {
    centre[i] = k.c[i];
    axis[i] = k.a[i];
  }
  // Chord angles: half-angle of the entry and exit chords, and the step.
  double Z = 0.0, S = 0.0;
  bool arc_ok = true;
  if (k.r > 0.0) {
    // Chord corners lie at radius r + to. A step of S puts the middle of a chord at (r + to) cos(S
    // / 2) = r - ti, the inner limit; Z is the angle at which a line touching the circle at its
    // start reaches r + to.
    double q1 = k.r / (k.r + k.to), q2 = (k.r - k.ti) / (k.r + k.to);
    if (!(k.r + k.to > 0.0) || !(q1 <= 1.0) || !(q2 >= -1.0 && q2 <= 1.0)) {
      arc_ok = false;
    } else {
      Z = std::acos(q1);
      S = 2.0 * std::acos(q2);
    }
  }
  // A zero radius or a zero tolerance also ends here, since both angles are then 0 and no step can
  // be formed. The run is still followed, but only its end point is written.
  if (!arc_ok || (Z == 0.0 && S == 0.0)) {
    CLF_errline(err, "line %d**Warning:radius, toler spec. error", circle_line);
    arc_ok = false;
    Z = S = 0.0;
  }
  double M[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  bool frame_ok = k.axis_ok && MTX3_from_z_axis(k.a, M) == 1;
  if (!frame_ok) {
    CLF_errline(err, "line %d**Warning:circle axis of zero length, end point only", circle_line);
    arc_ok = false;
  }
  double cf[3];
  MTX3_apply(M, k.c, cf);

  double P0[6], P[6];
  std::memcpy(P0, last, sizeof P0);
  std::memcpy(P, last, sizeof P);
  double T = 0.0;
  double Pe[6];
  std::memcpy(Pe, last, sizeof Pe);
  const CLF_line* last_motion = nullptr;
  int32_t last_motion_line = 0;
  static Work w;
  static CLF_fields taken;  // the fields of the run's last motion
  const CLF_line* cur = *current;
  for (;;) {
    const CLF_line* motion = nullptr;
    {
      // The statement after the current one: the motion of this arc.
      CLF_getstmt(&w.stmt, cur);
      motion = w.stmt.next;
    }
    if (motion == nullptr) break;
    int32_t position;
    int32_t ok = split(motion, syns, w, position, err);
    if (ok < 0) return -1;
    if (std::strcmp(w.fields.word[0], "GOTO") && std::strcmp(w.fields.word[0], "GODLTA")) {
      CLF_errline(err, "line %d**no motion next to circle", w.stmt.number);
      return -1;
    }
    if (motion_values(w.fields) == 0 || !motion_numbers(w.fields, w.stmt.number, err)) return -1;
    double E[6];
    // Increments are resolved against P, the end of the previous arc in the run, since last does
    // not move until the whole run is done.
    CLF_aptpoint(E, P, &w.fields);
    double ds[3] = {P[0] - k.c[0], P[1] - k.c[1], P[2] - k.c[2]};
    double de[3] = {E[0] - k.c[0], E[1] - k.c[1], E[2] - k.c[2]};
    double s[3], e[3];
    MTX3_apply(M, ds, s);
    MTX3_apply(M, de, e);
    double sweep = plane_angle(e) - plane_angle(s);
    // The turn is taken as positive in M's frame: from 90 to 0 degrees gives -90 and so 270. An
    // end at the start's angle gives a full turn, not none.
    if (sweep <= 0.0) sweep += kTwoPi;
    // The merged run may not pass one full turn. The motion just read is not taken, and as current
    // stays at the last one taken, its CIRCLE is met again by the caller and starts an arc of its
    // own.
    if (last_motion != nullptr && std::fabs(T + sweep) > kTwoPi) break;
    T += sweep;
    // A copy is needed because w is overwritten by the next motion, which may then be refused.
    std::memcpy(&taken, &w.fields, sizeof taken);
    last_motion = motion;
    last_motion_line = w.stmt.number;
    std::memcpy(Pe, E, sizeof Pe);
    std::memcpy(P, E, sizeof P);
    if (!frame_ok) break;
    // Does the run go on with the next CIRCLE of the same circle?
    const CLF_line* next = w.stmt.next;
    if (next == nullptr) break;
    // Height change of this arc along the axis. An arc that climbs more than the outer tolerance
    // ends the run, because the merged points share one straight rise from start to end.
    bool rise_ok = std::fabs(e[2] - s[2]) <= k.to;
    static Work c2;
    int32_t pos2;
    // Looking ahead: messages of these statements come when the loop reaches them.
    if (split(next, syns, c2, pos2, -1) < 0) break;
    if (std::strcmp(c2.fields.word[0], "CIRCLE")) break;
    const CLF_line* after = c2.stmt.next;
    if (after == nullptr) break;
    static Work m2;
    int32_t pos3;
    if (split(after, syns, m2, pos3, -1) < 0 || motion_values(m2.fields) == 0 ||
        !motion_numbers(m2.fields, 0, -1))
      break;
    if (!same_circle(k, circle_of(c2.fields)) || !rise_ok) break;
    cur = next;
  }
  if (last_motion == nullptr) return -1;
  // The caller's CIRCLE fields are replaced by those of the last motion, with a GODLTA already
  // turned into a GOTO.
  std::memcpy(circle, &taken, sizeof *circle);
  if (out < 0) {
    // Output off: the run is checked and merged, and its end point given back.
    std::memcpy(last, Pe, 6 * sizeof(double));
    std::memcpy(point, Pe, 6 * sizeof(double));
    *previous = *current;
    *current = last_motion;
    return 0;
  }

  // Chord points: n + 1 on the arc, outside it by the outer tolerance, then the end point.
  double absT = std::fabs(T);
  int32_t n = -1;
  // For r = 10, ti = 0, to = 0.01 and a quarter turn, Z is 0.0447 and S 0.0894, so n = ceil(1.4814
  // / 0.0894) = 17: 18 arc points and the end point. Rounding up keeps the real step at or below
  // S. With n = -1 the total is 1, the end point alone.
  if (arc_ok && absT > 2.0 * Z && S != 0.0) n = static_cast<int32_t>(std::ceil((absT - 2.0 * Z) / S));
  double s[3];
  double d0[3] = {P0[0] - k.c[0], P0[1] - k.c[1], P0[2] - k.c[2]};
  MTX3_apply(M, d0, s);
  double rho = std::hypot(s[0], s[1]);
  if (n >= 0 && !(rho > 0.0)) {
    CLF_errline(err, "line %d**Warning:circle start point on the axis, end point only", circle_line);
    n = -1;
  }
  if (n >= 0) {
    // Moves the start direction out by the outer tolerance. It is scaled from the actual start
    // radius rho, which need not equal the stated one; rho = 0 has no direction and was ruled out
    // above.
    s[0] *= (rho + k.to) / rho;
    s[1] *= (rho + k.to) / rho;
  }
  double p0f[3], pef[3];
  MTX3_apply(M, P0, p0f);
  MTX3_apply(M, Pe, pef);
  int32_t total = n + 2;
  int32_t per_point = multiaxis ? 6 : 3;
  double group[18];
  int32_t in_group = 0;
  char text[8];
  std::memcpy(text, circle_text, 8);
  int64_t x10 = static_cast<int64_t>(last_motion_line) * 10;
  int32_t word3 = static_cast<int32_t>(x10 > INT32_MAX ? INT32_MAX : x10);
  for (int32_t i = 0; i < total; ++i) {
    double* q = group + 6 * in_group;
    if (i <= n) {
      // Runs from Z at i = 0 to absT - Z at i = n, so the entry and exit chords are half a step
      // each. n is at least 1 in this branch, as the sweep exceeded 2 Z.
      double theta = Z + (absT - 2.0 * Z) * i / n;
      if (T < 0) theta = -theta;
      double f[3];
      f[0] = std::cos(theta) * s[0] - std::sin(theta) * s[1] + cf[0];
      f[1] = std::cos(theta) * s[1] + std::sin(theta) * s[0] + cf[1];
      // The height follows the angle in proportion, from the start's to the end's, so a single
      // climbing arc comes out as a helix.
      f[2] = p0f[2] + (pef[2] - p0f[2]) * theta / T;
      MTX3_apply_transposed(M, f, q);
      // The arc points keep the tool axis of the start; the end point alone has its own.
      q[3] = P0[3];
      q[4] = P0[4];
      q[5] = P0[5];
    } else {
      std::memcpy(q, Pe, 6 * sizeof(double));
    }
    ++in_group;
    // Three points fill one motion record, each with its own source-line record. The second
    // condition writes the remainder: 19 points give six full records and one of a single point.
    if (in_group == 3 || i == total - 1) {
      if (!source_line(word3, text)) return -1;
      if (!motion_record(6, group, in_group, per_point)) return -1;
      in_group = 0;
    }
  }
  std::memcpy(last, Pe, 6 * sizeof(double));
  std::memcpy(point, Pe, 6 * sizeof(double));
  *previous = *current;
  *current = last_motion;
  return 0;
}

// Gives 0, or -1 when a statement had an error or a write failed. A faulty statement is reported
// and passed over and the loop goes on; a failed write ends the run at once.
int32_t CLF_aptclf(CLF_line* list, const CLF_voc* voc, const CLF_syn* syns, int32_t out,
                   int32_t err) {
  g = State{};
  g.out = out;
  double last[6] = {};
  int32_t result = 0;
  int32_t last_class = 0;
  int32_t last_number = 0;
  static Work w;
  const CLF_line* node = list;
  const CLF_line* previous = nullptr;
  while (node) {
    int32_t position;
    int32_t ok = split(node, syns, w, position, err);
    last_number = w.stmt.number;
    const CLF_line* next = w.stmt.next;
    if (ok < 0) {
      result = -1;
      previous = node;
      node = next;
      continue;
    }
    set_line(w.stmt.number);
    int32_t cls = CLF_aptclass(w.fields.word[0]);
    last_class = cls;
    if (cls == -1) {
      previous = node;
      node = next;
      continue;
    }
    const CLF_voc* e = CLF_voc_find(voc, w.fields.word[0]);
    // Makes the same lookup as the line above, so beyond this test e is not null.
    if (!CLF_majorknown(voc, &w, err)) {
      result = -1;
      previous = node;
      node = next;
      continue;
    }
    if (cls == 2000) {
      if (!source_line()) return -1;
      if (post_command(w, position, e->code, voc, err) < 0) result = -1;
      if (g.write_failed) return -1;
    } else if (cls == 14000) {
      if (!source_line() || !fini_record()) return -1;
    } else if (cls == 5000) {
      int32_t nv = motion_values(w.fields);
      if (nv == 0) {
        CLF_errline(err, "line %d**Warning:absent field in GOTO, ignored", w.stmt.number);
      } else if (!motion_numbers(w.fields, w.stmt.number, err)) {
        result = -1;
      } else {
        int32_t subtype = !std::strcmp(w.fields.word[0], "FROM") ? 3 : 5;
        // The first motion with six values is preceded by a multiaxis record with a source-line
        // record of its own. From then on three-value motions are written with six values too, the
        // axis coming from last.
        if (!g.multiaxis && nv == 6) {
          g.multiaxis = 1;
          if (!source_line() || !multiaxis_record()) return -1;
        }
        double point[6];
        CLF_aptpoint(point, last, &w.fields);
        if (!source_line() || !motion_record(subtype, point, 1, g.multiaxis ? 6 : 3)) return -1;
        std::memcpy(last, point, sizeof last);
      }
    } else {  // CIRCLE
      if (CLF_circlemotion(next, syns)) {
        static CLF_fields circle;
        std::memcpy(&circle, &w.fields, sizeof circle);
        if (!source_line()) return -1;
        start(3000);
        put_word(2);
        put_double(0.0);
        put_vocab(4);
        put_vocab(9);
        put_double(0.0);
        put_double(0.0);
        // Centre, axis and radius go out as written in the statement, without the reversal and the
        // absolute value that circle_of applies. The tolerance is not recorded.
        for (int i = 1; i <= 7; ++i) put_double(i < circle.count ? number(circle.word[i]) : 0.0);
        if (!flush()) return -1;
        double point[6], centre[3], axis[3];
        const CLF_line* cur = node;
        if (CLF_aptcircle(out, err, syns, g.multiaxis, &circle, last, point, centre, axis,
                          &previous, &cur) == 0) {
          node = cur;
          // Reads the run's last motion again to learn where it ends, so the loop resumes at the
          // statement after it.
          CLF_getstmt(&w.stmt, node);
          last_number = w.stmt.number;
          node = w.stmt.next;
          continue;
        }
        // Without a failed write the fault lay in the statements: the loop goes on right after the
        // CIRCLE, and the motion there is then handled as an ordinary one.
        if (g.write_failed) return -1;
        result = -1;
      }
    }
    previous = node;
    node = next;
  }
  // Adds the closing record when the last statement that could be split was not FINI. With 17 as
  // the last number, word 3 is 170 while the text reads 180, the line that would follow.
  if (last_class != 14000) {
    set_line(last_number + 1);
    int64_t x10 = static_cast<int64_t>(last_number) * 10;
    if (!source_line(static_cast<int32_t>(x10 > INT32_MAX ? INT32_MAX : x10), g.line_text)) return -1;
    if (!fini_record()) return -1;
  }
  return result;
}
