/*
 * Replaces each valid COPY statement in the line list by transformed repeats of an earlier stretch
 * enclosed by INDEX markers. CLF_cpyexp walks the list once and keeps the last programmed point,
 * so that a GODLTA can be made absolute before it is transformed. For each repeat it parses the
 * statements of the stretch, passes motions and circles through CLF_motproc, rebuilds their text
 * and appends new lines, which are then linked in where the COPY stood. The stretch itself is left
 * unchanged.
 */
#include "cams/clf_copy.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cams/clf_aptclf.h"
#include "cams/clf_files.h"

namespace {

using Parsed = CLF_parsed;

CLF_line* parse(CLF_line* node, const CLF_syn* syns, Parsed& p) { return CLF_parse(node, syns, &p); }

void split(Parsed& p, const CLF_syn* syns, CLF_fields& f) {
  CLF_getfields(&p.stmt, syns, &p.major, p.position, 0, &f, -1);
}

// CIRCLE is not among them, since its values are no end point for a following GODLTA to add to.
bool is_point_word(const CLF_major& m) {
  return CLF_ismajor(&m, "FROM") || CLF_ismajor(&m, "GOTO") || CLF_ismajor(&m, "GODLTA");
}

// An empty field, "-1" and "1.0" are all refused.
bool digits_only(const char* f) {
  if (f[0] == '\0') return false;
  for (const char* c = f; *c; ++c)
    if (!std::isdigit(static_cast<unsigned char>(*c))) return false;
  return true;
}

// A field past the end reads as empty and so as 0: TRANSL or XYROT without a count makes no
// copies, and the COPY is simply removed.
const char* field(const CLF_fields& f, int32_t i) { return i < f.count ? f.word[i] : ""; }

// The COPY statement's description; false when its fields are faulty.
bool describe(const CLF_fields& f, CLF_copy& c) {
  if (f.count < 3 || !digits_only(f.word[1])) return false;
  for (int32_t i = 3; i <= 6 && i < f.count; ++i) {
    if (f.word[i][0] && (!CLF_isnumber(f.word[i]) || !CLF_numwhole(f.word[i]))) return false;
  }
  std::memset(&c, 0, sizeof c);
  std::strcpy(c.word, f.word[0]);
  std::strcpy(c.transform, f.word[2]);
  c.index = std::atoi(f.word[1]);
  // In COPY/1,TRANSL,10,0,0,3 the offsets are fields 3 to 5 and the count is field 6; in
  // COPY/1,XYROT,45,3 the angle is field 3 and the count field 4. SAME without a count means one
  // copy.
  if (!std::strcmp(c.transform, "SAME")) {
    c.count = f.count > 3 ? std::atoi(f.word[3]) : 1;
  } else if (!std::strcmp(c.transform, "TRANSL")) {
    c.count = std::atoi(field(f, 6));
    for (int32_t i = 0; i < 3; ++i) c.value[i] = std::strtod(field(f, 3 + i), nullptr);
  } else if (!std::strcmp(c.transform, "XYROT")) {
    c.count = std::atoi(field(f, 4));
    // Degrees to radians: asin(1) is a quarter turn, so 90 becomes pi/2.
    c.value[0] = std::strtod(field(f, 3), nullptr) * (std::asin(1.0) / 90.0);
  } else {
    return false;
  }
  return true;
}

// The INDEX markers of stretch n among the statements before the COPY: the first statement
// after the opening marker and the closing marker; false when either is missing or nothing
// lies between them.
bool find_stretch(CLF_line* list, CLF_line* copy, const char* n, const CLF_syn* syns,
                  CLF_line*& first, CLF_line*& close) {
  static Parsed p;
  static CLF_fields f;
  first = close = nullptr;
  for (CLF_line* node = list; node != copy && node != nullptr;) {
    CLF_line* next = parse(node, syns, p);
    if (CLF_ismajor(&p.major, "INDEX")) {
      split(p, syns, f);
      // The first opening marker wins, and a repeated one is passed over. Index numbers are
      // compared as text, so "1" does not match "01".
      if (first == nullptr) {
        if (f.count == 2 && !std::strcmp(f.word[1], n)) first = next;
      } else if (f.count > 2 && !std::strcmp(f.word[1], n) &&
                 (!std::strcmp(f.word[2], "NOMORE") || !std::strcmp(f.synonym[2], "NOMORE"))) {
        close = node;
        return first != close;
      }
    }
    node = next;
  }
  return false;
}

}  // namespace

void CLF_motproc(CLF_fields* f, const CLF_copy* c) {
  bool motion = false;
  for (const char* w : {"GOTO", "GODLTA", "FROM", "CIRCLE"})
    if (!std::strcmp(f->word[0], w) || !std::strcmp(f->synonym[0], w)) motion = true;
  if (!motion) return;
  double v[6];
  // Absent values count as 0 for the arithmetic, but the loop at the end never adds fields for
  // them.
  for (int32_t i = 0; i < 6; ++i) v[i] = i + 1 < f->count ? std::strtod(f->word[i + 1], nullptr) : 0.0;
  int32_t rewritten = 0;
  if (!std::strcmp(c->transform, "TRANSL")) {
    for (int32_t i = 0; i < 3; ++i) v[i] += c->value[i];
    rewritten = 3;
  } else if (!std::strcmp(c->transform, "XYROT")) {
    // Rotation about the Z axis: a quarter turn takes (1, 0) to (0, 1). The tool vector is turned
    // the same way and brought to unit length, unless it is zero.
    const double t = c->value[0], ct = std::cos(t), st = std::sin(t);
    const double x = v[0], y = v[1];
    v[0] = x * ct - y * st;
    v[1] = x * st + y * ct;
    double len = std::sqrt(v[3] * v[3] + v[4] * v[4] + v[5] * v[5]);
    if (len > 0.0)
      for (int32_t i = 3; i < 6; ++i) v[i] /= len;
    const double i0 = v[3], j0 = v[4];
    v[3] = i0 * ct - j0 * st;
    v[4] = i0 * st + j0 * ct;
    len = std::sqrt(v[3] * v[3] + v[4] * v[4] + v[5] * v[5]);
    if (len > 0.0)
      for (int32_t i = 3; i < 6; ++i) v[i] /= len;
    rewritten = 6;
  }
  // SAME leaves rewritten at 0 and so changes nothing. Empty fields stay empty: GOTO/1,,3 moved by
  // 10,20,30 becomes 11.,,33.
  for (int32_t i = 1; i <= rewritten && i < f->count; ++i) {
    if (f->word[i][0] == '\0') continue;
    // Seven decimals are printed and trailing zeros cut. The cut stops at the point, so 12.5 stays
    // "12.5" and 10 becomes "10." rather than "1".
    std::snprintf(f->word[i], CLF_WORD, "%-.7f", v[i - 1]);
    size_t n = std::strlen(f->word[i]);
    while (n > 0 && f->word[i][n - 1] == '0') f->word[i][--n] = '\0';
  }
}

int32_t CLF_cpyexp(CLF_line** list, const CLF_syn* syns, CMEM_pool* pool, int32_t err) {
  int32_t result = 0;
  double last[6] = {};
  static Parsed p, s;
  static CLF_fields f, sf;
  CLF_line* before = nullptr;  // last line node of the statement before the current one
  for (CLF_line* node = *list; node;) {
    CLF_line* next = parse(node, syns, p);
    // Done for statements outside a stretch as well, because a GODLTA that opens a copied stretch
    // adds to the last point reached.
    if (is_point_word(p.major)) {
      split(p, syns, f);
      double point[6];
      CLF_aptpoint(point, last, &f);
      std::memcpy(last, point, sizeof last);
    }
    if (!CLF_ismajor(&p.major, "COPY")) {
      before = CLF_lastline(node, next);
      node = next;
      continue;
    }
    split(p, syns, f);
    CLF_copy copy;
    CLF_line *first = nullptr, *close = nullptr;
    if (!describe(f, copy)) {
      CLF_errline(err, "line %d**syntax err COPY", p.stmt.number);
      result = -1;
    } else if (!find_stretch(*list, node, f.word[1], syns, first, close)) {
      CLF_errline(err, "line %d**non-exist index in COPY", p.stmt.number);
      result = -1;
    }
    // A faulty COPY or one without both markers stays in the list. An empty stretch has both
    // pointers set, so it goes on, yields no lines and the COPY is dropped, though the error still
    // counts.
    if (first == nullptr || close == nullptr) {
      before = CLF_lastline(node, next);
      node = next;
      continue;
    }
    CLF_line *head = nullptr, *tail = nullptr;
    for (int32_t m = 1; m <= copy.count; ++m) {
      CLF_copy step = copy;
      // Each repeat transforms the original by a multiple of the step, not the previous copy: an
      // offset of 10 gives 10, 20, 30, and 45 degrees gives 45, 90, 135.
      for (double& v : step.value) v *= m;
      int32_t motions = 0;
      for (CLF_line* l = first; l != close;) {
        CLF_line* after = parse(l, syns, s);
        split(s, syns, sf);
        if (is_point_word(s.major) || CLF_ismajor(&s.major, "CIRCLE")) {
          if (is_point_word(s.major)) {
            if (++motions == 1 && !std::strcmp(sf.word[0], "GODLTA"))
              CLF_errline(err, "line %d**Warning:first GODLTA in COPY may result errors", s.stmt.number);
            double point[6];
            // last takes the point before the transform. The next GODLTA therefore adds to an
            // untransformed point, and the sum is transformed just once.
            CLF_aptpoint(point, last, &sf);
            std::memcpy(last, point, sizeof last);
          }
          CLF_motproc(&sf, &step);
          if (CLF_recbld(&sf, &s.stmt) < 0) {
            CLF_errline(err, "line %d**statement longer than %d characters", s.stmt.number, CLF_STMT_TEXT - 1);
            result = -1;
          }
        }
        // Statements that are not motions or circles are copied with their text unchanged.
        CLF_textlines(s.stmt.text, s.stmt.number, pool, &head, &tail);
        l = after;
      }
    }
    CLF_line* resume = next;
    // With no new lines, resume stays at next and the COPY is just unlinked.
    if (head != nullptr) {
      tail->next = next;
      resume = head;
    }
    if (before == nullptr) *list = resume;
    else before->next = resume;
    // The next statement's links must hang on the last new line, not on the one before the COPY.
    if (tail != nullptr) before = tail;
    // The new lines are not walked again. A COPY inside a stretch was already expanded when the
    // walk passed it, so its results are repeated with the rest.
    node = next;
  }
  return result;
}
