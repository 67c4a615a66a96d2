/*
 * Records macro definitions, brings in library macros and replaces CALL statements by copies of
 * the macro bodies, all on one linked list of line nodes. CLF_macread and CLF_macincl build the
 * chain of CLF_mac records. CLF_callexp takes the parameters from that chain but looks up the body
 * in the list itself, so the definitions must still stand there while it runs, and CLF_grbrem may
 * cut them out only afterwards. Parse results and fields live in static variables of the
 * functions, so two threads cannot run this at once.
 */
#include "cams/clf_macro.h"

#include <cctype>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "cams/clf_files.h"
#include "cams/clf_locate.h"

namespace {

// CALLs nest at most this deep; a macro that calls itself, directly or through others,
// nests without end and is refused the same way before anything is expanded.
constexpr int32_t kMaxNesting = 64;
// Far above kMaxNesting, and passed upward unchanged by depth, so a macro that calls an endless
// one counts as endless too.
constexpr int32_t kEndless = 1 << 30;

// Without the cast a negative char would be outside the range that the ctype functions accept.
bool space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool alnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

void copy_text(char* dst, const std::string& src, size_t room) {
  // One byte is kept for the NUL and the rest is cut, so room must be at least 1.
  size_t n = src.size() < room - 1 ? src.size() : room - 1;
  std::memcpy(dst, src.data(), n);
  dst[n] = '\0';
}

// A name without its directory part and without ".cls" or ".CLS" and what follows.
std::string bare_name(std::string name) {
  // /lib/drill.cls becomes drill; a mixed-case ending such as .Cls is kept.
  size_t sep = name.find_last_of("/]\\");
  if (sep != std::string::npos) name.erase(0, sep + 1);
  size_t a = name.find(".cls"), b = name.find(".CLS");
  // npos is the largest size_t, so the smaller position is right even when only one of the endings
  // occurs.
  size_t cut = a < b ? a : b;
  if (cut != std::string::npos) name.erase(cut);
  return name;
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}
std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool valid_macro_name(const char* name) {
  // An empty name fails here as well, its first character being the NUL.
  if (!std::isalpha(static_cast<unsigned char>(name[0]))) return false;
  for (const char* c = name; *c; ++c)
    if (!alnum(*c)) return false;
  return true;
}

using Parsed = CLF_parsed;

CLF_line* parse(CLF_line* node, const CLF_syn* syns, Parsed& p) { return CLF_parse(node, syns, &p); }

// The macro a CALL's field 1 names.
std::string called_name(const CLF_fields& f) { return bare_name(f.count > 1 ? f.word[1] : ""); }

const CLF_mac* find_macro(const CLF_mac* macros, const std::string& name) {
  // value[0] holds the macro's name, put there by CLF_macread or CLF_macincl. The match is exact,
  // case included.
  for (const CLF_mac* m = macros; m; m = m->next)
    if (name == m->value[0]) return m;
  return nullptr;
}

// The statements of the list that carry a name before "=", by name (the first of each).
class NameIndex {
 public:
  // Holds plain node pointers, so it has to be built again after named statements are inserted
  // into the list or unlinked from it.
  void build(CLF_line* list, const CLF_syn* syns) {
    first_.clear();
    static Parsed p;
    for (CLF_line* node = list; node;) {
      CLF_line* next = parse(node, syns, p);
      // emplace leaves an existing entry alone, so a repeated name keeps its earliest statement.
      if (p.major.name[0]) first_.emplace(p.major.name, node);
      node = next;
    }
  }
  CLF_line* find(const std::string& name) const {
    auto it = first_.find(name);
    return it == first_.end() ? nullptr : it->second;
  }

 private:
  std::unordered_map<std::string, CLF_line*> first_;
};

// The body of the definition at def: its first statement and the statement that stops it
// (a MACRO or TERMAC statement, or null at the end of the list); false when the stop is not
// a TERMAC or the body is empty.
bool definition_body(CLF_line* def, const CLF_syn* syns, CLF_line*& first, CLF_line*& stop) {
  // This static belongs to the function alone, so the caller's own parse result survives the walk.
  static Parsed p;
  first = parse(def, syns, p);
  int32_t count = 0;
  for (stop = first; stop; ++count) {
    CLF_line* next = parse(stop, syns, p);
    if (!std::strcmp(p.major.major, "MACRO")) return false;
    // An empty body is refused because CLF_callexp links the list through the last copied line and
    // would have none.
    if (!std::strcmp(p.major.major, "TERMAC")) return count > 0;
    stop = next;
  }
  return false;
}

// How deep the CALLs of each macro nest, following the definitions of the list; kEndless for
// a macro that reaches itself.
class Nesting {
 public:
  Nesting(const NameIndex& index, const CLF_syn* syns) : index_(index), syns_(syns) {}

  int32_t depth(const std::string& name) {
    auto it = depth_.find(name);
    if (it != depth_.end()) return it->second;  // kEndless while its own body is searched
    // Entered before the body is searched. If A calls B and B calls A, the inner lookup of A finds
    // kEndless and both end up with it. Otherwise a macro without CALLs has depth 1 and its caller
    // depth 2.
    depth_[name] = kEndless;
    int32_t deepest = 0;
    // calls_in finishes its whole vector before depth recurses, so the nested call may reuse its
    // static buffers.
    for (const std::string& called : calls_in(name)) {
      int32_t d = depth(called);
      if (d > deepest) deepest = d;
    }
    int32_t d = deepest >= kEndless ? kEndless : deepest + 1;
    depth_[name] = d;
    return d;
  }

 private:
  // The macros that the CALL statements of a macro's body name.
  std::vector<std::string> calls_in(const std::string& name) {
    std::vector<std::string> calls;
    CLF_line *first, *stop;
    CLF_line* def = index_.find(name);
    // A macro that is undefined or has no usable body yields no calls and thus depth 1;
    // CLF_callexp tests the definition separately.
    if (def == nullptr || !definition_body(def, syns_, first, stop)) return calls;
    static Parsed p;
    static CLF_fields f;
    for (CLF_line* node = first; node != stop;) {
      CLF_line* next = parse(node, syns_, p);
      if (CLF_ismajor(&p.major, "CALL")) {
        CLF_getfields(&p.stmt, syns_, &p.major, p.position, 0, &f, -1);
        calls.push_back(called_name(f));
      }
      node = next;
    }
    return calls;
  }

  // Being a reference, it sees the index as CLF_callexp rebuilds it, while depths already found
  // stay as they are.
  const NameIndex& index_;
  const CLF_syn* syns_;
  std::unordered_map<std::string, int32_t> depth_;
};

}  // namespace

int32_t CLF_macread(CLF_line* list, const CLF_syn* syns, CMEM_pool* pool, CLF_mac** macros,
                    int32_t err) {
  int32_t result = 0, number = 0;
  CLF_mac** tail = macros;
  // Goes to the end of an existing chain, so new records are appended and their numbers carry on
  // from the last one.
  while (*tail) {
    number = (*tail)->number;
    tail = &(*tail)->next;
  }
  static Parsed p, b;
  static CLF_fields f;
  for (CLF_line* node = list; node;) {
    CLF_line* next = parse(node, syns, p);
    if (!CLF_ismajor(&p.major, "MACRO")) {
      node = next;
      continue;
    }
    if (!valid_macro_name(p.major.name)) {
      CLF_errline(err, "%d**syntax err MACRO", p.stmt.number);
      result = -1;
      node = next;
      continue;
    }
    // Faulty fields turn the result to -1, but the macro is still recorded and the scan goes on.
    if (CLF_getfields(&p.stmt, syns, &p.major, p.position, 0, &f, err) < 0) result = -1;
    auto* mac = static_cast<CLF_mac*>(CMEM_pool_calloc(pool, 1, sizeof(CLF_mac), __LINE__, __FILE__));
    for (int32_t i = 0; i < f.count; ++i) {
      std::strcpy(mac->parameter[i], f.word[i]);
      std::strcpy(mac->value[i], f.value[i]);
    }
    // Slot 0 is overwritten after the copy: find_macro looks for the name in value[0], and the
    // parameter loops of CLF_callexp start at 1.
    std::strcpy(mac->parameter[0], "MACRO");
    std::strcpy(mac->value[0], p.major.name);
    mac->count = f.count;
    mac->number = ++number;
    *tail = mac;
    tail = &mac->next;
    mac->first = next;
    bool ended = false;
    for (CLF_line* body = next; body;) {
      CLF_line* after = parse(body, syns, b);
      if (CLF_ismajor(&b.major, "TERMAC")) {
        ended = true;
        break;
      }
      if (CLF_ismajor(&b.major, "MACRO")) {
        CLF_errline(err, "%d**err macro in macro", b.stmt.number);
        result = -1;
      }
      // Moves along with the body, so last stays null when TERMAC follows the header at once.
      mac->last = body;
      body = after;
    }
    if (!ended) {
      CLF_errline(err, "%d**no TERMAC for macro", p.stmt.number);
      result = -1;
    }
    // Goes on right after the header, not after the TERMAC, so a MACRO inside a body is reported
    // above and then also gets its own record.
    node = next;
  }
  return result;
}

namespace {

// The macro name as written in a CALL statement's text: after the first "/" and the blanks
// after it, up to the first comma (or the end, without a final "$"), trailing blanks cut.
std::string name_as_written(const char* text) {
  const char* slash = std::strchr(text, '/');
  if (slash == nullptr) return "";
  // "CALL/ drill , D=8" gives drill, and so does "CALL/drill$".
  const char* s = slash + 1;
  while (*s && space(*s)) ++s;
  const char* comma = std::strchr(s, ',');
  std::string name = comma ? std::string(s, comma) : std::string(s);
  if (!comma && !name.empty() && name.back() == '$') name.pop_back();
  while (!name.empty() && space(name.back())) name.pop_back();
  return bare_name(name);
}

// A "$" in the name, and a first character that is not a letter or digit, become "D".
std::string mended(std::string name) {
  // $MILL becomes DMILL and A$B becomes ADB; the length stays the same.
  for (size_t i = 0; i < name.size(); ++i)
    if (name[i] == '$' || (i == 0 && !alnum(name[i]))) name[i] = 'D';
  return name;
}

// The same characters changed in the first line of the statement that holds the name.
void mend_call_text(CLF_line* first, const CLF_line* next, const std::string& written) {
  for (CLF_line* l = first; l != next && l != nullptr; l = l->next) {
    char* at = std::strstr(l->text, written.c_str());
    if (at == nullptr) continue;
    // One character replaces one, so the line can be changed in place without moving the text
    // after it.
    for (size_t i = 0; i < written.size(); ++i)
      if (at[i] == '$' || (i == 0 && !alnum(at[i]))) at[i] = 'D';
    return;
  }
}

// The library file of a CALL's field 1: lower case, upper case, then with ".cls" and ".CLS".
bool locate_library(const char* field, char* found) {
  // The case is changed for the whole field, a directory part included. The first name that
  // CLF_locate finds wins.
  const std::string low = lower(field), up = upper(field);
  for (const std::string& name : {low, up, low + ".cls", upper(low + ".cls")})
    if (CLF_locate(name.c_str(), found) == 0) return true;
  return false;
}

}  // namespace

int32_t CLF_macincl(CLF_line** list, CLF_mac** macros, const CLF_syn* syns, CMEM_pool* pool,
                    int32_t err) {
  // noted collects what the library bodies contain and becomes the result when there was no error:
  // 1 for a CALL, 2 for a SYN, 4 for an INDEX or COPY, added together.
  int32_t result = 0, noted = 0;
  CLF_line *chain = nullptr, *chain_last = nullptr;
  int32_t number_before = 0;  // number of the statement before the current one; 0 at the start
  static Parsed p, h, b;
  static CLF_fields f, header;
  for (CLF_line* node = *list; node;) {
    CLF_line* next = parse(node, syns, p);
    const int32_t this_number = p.stmt.number;
    if (!CLF_ismajor(&p.major, "CALL")) {
      number_before = this_number;
      node = next;
      continue;
    }
    if (CLF_getfields(&p.stmt, syns, &p.major, p.position, 0, &f, err) < 0) {
      result = -1;
      number_before = this_number;
      node = next;
      continue;
    }
    const std::string written = name_as_written(p.stmt.text);
    const std::string name = mended(upper(written));
    // The text in the list is changed too, so that reading the CALL's fields again later gives the
    // mended name.
    if (name != upper(written)) mend_call_text(node, next, written);
    // Also true for a macro brought in earlier in this walk, so a second CALL of the same name
    // does not read the file again.
    if (find_macro(*macros, name) != nullptr) {
      number_before = this_number;
      node = next;
      continue;
    }
    char found[CLF_NAME_MAX + 1];
    if (!locate_library(f.count > 1 ? f.word[1] : "", found)) {
      CLF_errline(err, "line %d**non-exist macro in CALL", p.stmt.number);
      result = -1;
      number_before = this_number;
      node = next;
      continue;
    }
    // Library files are only read, whatever their name.
    int32_t ch = clf_files::open_text_read(found);
    CLF_line* lib = nullptr;
    // Channel numbers start at 1, so a failed open skips the read and shares its error path.
    int32_t status = ch > 0 ? CLF_recread(ch, pool, &lib, err) : -1;
    if (ch > 0) clf_files::close(ch, 0);
    if (status < 0) {
      CLF_errline(err, "*** libmac error ***");
      result = -1;
      number_before = this_number;
      node = next;
      continue;
    }
    bool good = lib != nullptr;
    CLF_line* body = nullptr;
    if (good) {
      // The library header is given the name under which it was called: MACRO/D=5 read for DRILL
      // becomes DRILL=MACRO/D=5. The parse below depends on this having been done.
      const std::string prefixed = name + "=" + lib->text;
      if (prefixed.size() < static_cast<size_t>(CLF_LINE_TEXT)) {
        copy_text(lib->text, prefixed, CLF_LINE_TEXT);
      } else {
        // Too long for one line node: continued on a second, so that nothing is cut.
        CLF_line *head = nullptr, *tail = nullptr;
        CLF_textlines(prefixed.c_str(), lib->number, pool, &head, &tail);
        // Only the first line is rebuilt; the remaining lines of the file are hung on behind the
        // new nodes.
        tail->next = lib->next;
        lib = head;
      }
      body = parse(lib, syns, h);
      good = CLF_ismajor(&h.major, "MACRO");
    }
    if (!good) {
      CLF_errline(err, "**no MACRO header in %s", found);
      result = -1;
      number_before = this_number;
      node = next;
      continue;
    }
    if (CLF_getfields(&h.stmt, syns, &h.major, h.position, 0, &header, err) < 0) result = -1;
    CLF_line* last_line = lib;
    for (CLF_line* l = body; l;) {
      CLF_line* after = parse(l, syns, b);
      // The closing TERMAC is added further down, and one from the file would end the body early.
      if (CLF_ismajor(&b.major, "TERMAC")) {
        CLF_errline(err, "**no TERMAC allowed in %s", found);
        result = -1;
      }
      if (CLF_ismajor(&b.major, "CALL")) noted |= 1;
      if (CLF_ismajor(&b.major, "SYN")) noted |= 2;
      if (CLF_ismajor(&b.major, "INDEX") || CLF_ismajor(&b.major, "COPY")) noted |= 4;
      l = after;
    }
    while (last_line->next) last_line = last_line->next;
    // After an error, the files of later CALLs are still read and checked, but no more macros are
    // added.
    if (result != -1) {
      int32_t number = 0;
      CLF_mac** tail = macros;
      while (*tail) {
        number = (*tail)->number;
        tail = &(*tail)->next;
      }
      auto* mac = static_cast<CLF_mac*>(CMEM_pool_calloc(pool, 1, sizeof(CLF_mac), __LINE__, __FILE__));
      for (int32_t i = 0; i < header.count; ++i) {
        std::strcpy(mac->parameter[i], header.word[i]);
        std::strcpy(mac->value[i], header.value[i]);
      }
      std::strcpy(mac->parameter[0], "MACRO");
      std::strcpy(mac->value[0], name.c_str());
      mac->count = header.count;
      mac->number = number + 1;
      auto* termac = static_cast<CLF_line*>(CMEM_pool_calloc(pool, 1, sizeof(CLF_line), __LINE__, __FILE__));
      std::strcpy(termac->text, "TERMAC");
      // It has no source line, so it takes the number after the statement before the CALL: 8 when
      // that one is 7.
      termac->number = number_before + 1;
      // A library that holds a header alone starts at the TERMAC and has a null last.
      mac->first = body ? body : termac;
      mac->last = body ? last_line : nullptr;
      *tail = mac;
      last_line->next = termac;
      if (chain == nullptr) chain = lib;
      else chain_last->next = lib;
      chain_last = termac;
    }
    number_before = this_number;
    node = next;
  }
  // The new definitions join the list only after the walk, so CALLs inside them are not looked up
  // here; bit 1 of the result tells the caller of them.
  if (chain != nullptr) {
    CLF_line* head = *list;
    Parsed& first = p;
    CLF_line* after_first = head ? parse(head, syns, first) : nullptr;
    if (head != nullptr && !std::strcmp(first.major.major, "PARTNO")) {
      // PARTNO remains the first statement: the definitions go in behind its last line node, and
      // so ahead of the CALLs that follow. Without a PARTNO they become the head of the list.
      CLF_line* last = CLF_lastline(head, after_first);
      chain_last->next = last->next;
      last->next = chain;
    } else {
      chain_last->next = head;
      *list = chain;
    }
  }
  return result < 0 ? -1 : noted;
}

int32_t CLF_callexp(CLF_line** list, const CLF_syn* syns, const CLF_mac* macros, CMEM_pool* pool,
                    int32_t err) {
  int32_t result = 0;
  NameIndex index;
  index.build(*list, syns);
  Nesting nesting(index, syns);
  static Parsed p, b;
  static CLF_fields f, bf;
  static char values[CLF_MAX_FIELDS][CLF_WORD];
  // One pass expands the CALLs it meets and leaves those inside the copied bodies to the next.
  // Refusing endless macros by their depth is what brings the passes to an end.
  for (bool again = true; again;) {
    again = false;
    bool index_stale = false;
    CLF_line* before = nullptr;  // last line node of the statement before the current one
    for (CLF_line* node = *list; node;) {
      CLF_line* next = parse(node, syns, p);
      if (!CLF_ismajor(&p.major, "CALL")) {
        before = CLF_lastline(node, next);
        node = next;
        continue;
      }
      if (CLF_getfields(&p.stmt, syns, &p.major, p.position, 0, &f, err) < 0) {
        result = -1;
        before = CLF_lastline(node, next);
        node = next;
        continue;
      }
      // Rebuilt only when a lookup is due, so several changes between two CALLs cost a single
      // rebuild.
      if (index_stale) {
        index.build(*list, syns);
        index_stale = false;
      }
      const std::string name = called_name(f);
      CLF_line *def = index.find(name), *first = nullptr, *stop = nullptr;
      if (def == nullptr || !definition_body(def, syns, first, stop) || nesting.depth(name) > kMaxNesting) {
        CLF_errline(err, "line %d**erroneous macro CALL", p.stmt.number);
        result = -1;
      }
      const CLF_mac* mac = find_macro(macros, name);
      if (mac == nullptr) {
        CLF_errline(err, "line %d**non-exist macro CALL", p.stmt.number);
        result = -1;
      }
      // result is not reset, so after a first fault the later CALLs are checked but stay
      // unexpanded, and no further pass is made.
      if (result < 0) {
        before = CLF_lastline(node, next);
        node = next;
        continue;
      }
      // Starts from the header's defaults, which the CALL then overrides by name; field 1 is
      // skipped, being the macro's name. With D=5 in the header, CALL/DRILL,D=8 makes the value of
      // D 8, and CALL/DRILL leaves it at 5.
      std::memcpy(values, mac->value, sizeof values);
      for (int32_t i = 1; i < mac->count; ++i)
        for (int32_t j = 2; j < f.count; ++j)
          if (!std::strcmp(mac->parameter[i], f.word[j])) std::strcpy(values[i], f.value[j]);
      CLF_line *head = nullptr, *tail = nullptr;
      for (CLF_line* s = first; s != stop;) {
        CLF_line* after = parse(s, syns, b);
        if (CLF_getfields(&b.stmt, syns, &b.major, b.position, 0, &bf, err) < 0) result = -1;
        bool replaced = false;
        for (int32_t i = 1; i < mac->count; ++i) {
          const char* param = mac->parameter[i];
          if (param[0] == '\0') continue;
          // Only whole fields are replaced, on either side of an "=". With D as 8, GOTO/0,0,D
          // becomes GOTO/0,0,8, while a word such as DEPTH is untouched. Field 0 is included, so
          // the major word can be a parameter as well.
          for (int32_t k = 0; k < bf.count; ++k) {
            if (!std::strcmp(bf.word[k], param)) {
              std::strcpy(bf.word[k], values[i]);
              replaced = true;
            } else if (!std::strcmp(bf.value[k], param)) {
              std::strcpy(bf.value[k], values[i]);
              replaced = true;
            }
          }
        }
        // The text is rebuilt only when something was replaced; other statements are copied with
        // their text as it stood.
        if (replaced && CLF_recbld(&bf, &b.stmt) < 0) {
          CLF_errline(err, "line %d**statement longer than %d characters", b.stmt.number, CLF_STMT_TEXT - 1);
          result = -1;
        }
        if (CLF_ismajor(&b.major, "CALL")) again = true;
        // A copied name may now come first in the list, or be new to it, so the index no longer
        // holds.
        if (b.major.name[0]) index_stale = true;
        // Makes new nodes that carry the line numbers of the body, and leaves the definition as it
        // is for further CALLs.
        CLF_textlines(b.stmt.text, b.stmt.number, pool, &head, &tail);
        s = after;
      }
      if (before == nullptr) *list = head;
      else before->next = head;
      // The CALL's own nodes drop out of the list here. tail is set because definition_body has
      // refused an empty body.
      tail->next = next;
      // A named CALL has just been unlinked, and the index could still point at it.
      if (p.major.name[0]) index_stale = true;
      // The walk goes on behind the copies, so they are not looked at again in this pass.
      before = tail;
      node = next;
    }
    if (result < 0) break;
  }
  return result;
}

CLF_line* CLF_grbrem(CLF_line* list, const char* start, const char* end, const CLF_syn* syns) {
  CLF_line* head = list;
  CLF_line* kept = nullptr;  // last line node of the last statement kept
  static Parsed p, e;
  // With equal words each such statement is removed by itself, and no search for an end is made.
  const bool alone = std::strcmp(start, end) == 0;
  for (CLF_line* node = list; node;) {
    CLF_line* next = parse(node, syns, p);
    if (!CLF_ismajor(&p.major, start)) {
      kept = CLF_lastline(node, next);
      node = next;
      continue;
    }
    CLF_line* after = next;
    if (!alone) {
      // Stays null when no end statement follows, in which case everything from the start
      // statement on is removed.
      after = nullptr;
      for (CLF_line* s = next; s;) {
        CLF_line* n = parse(s, syns, e);
        if (!std::strcmp(e.major.major, end)) {
          after = n;
          break;
        }
        s = n;
      }
    }
    // kept does not move while statements are removed, so several stretches in a row are bridged
    // by the same link. The nodes are only unlinked, not released, and the caller has to go on
    // with the returned head, since the first statement may be gone.
    if (kept == nullptr) head = after;
    else kept->next = after;
    node = after;
  }
  return head;
}
