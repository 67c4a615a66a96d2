/*
 * Turns CL source text into a linked list of kept lines and parses statements from it. CLF_recread
 * builds the list; CLF_getmajor assembles the statement at a line node through CLF_getstmt and
 * finds its major word, and CLF_getfields splits the text from the position that CLF_getmajor
 * returned. A walk goes on from the next pointer left in the assembled statement. CLF_synread
 * takes the SYN statements out of the list and fills the synonym list that the parsing functions
 * consult. CLF_recbld and CLF_textlines go the other way, from fields to text and from text to
 * line nodes.
 */
#include "cams/clf_rec.h"

#include <cctype>
#include <cstring>
#include <string>

#include "cams/clf_files.h"

namespace {

bool space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool letter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

bool starts(const char* text, const char* word) {
  return std::strncmp(text, word, std::strlen(word)) == 0;
}

// The first eleven characters of the line that are not white space, upper-cased.
std::string prefix11(const char* text) {
  std::string p;
  // Eleven characters are enough for "DISPLY/OFF", the longest form that text_statement has to
  // tell apart.
  for (const char* c = text; *c && p.size() < 11; ++c)
    if (!space(*c)) p += upper(*c);
  return p;
}

// Tests only how the prefix begins, so REM also covers REMARK and INS covers INSERT. CLF_getstmt
// never joins such a line to another.
bool text_statement(const std::string& p) {
  static const char* words[] = {"PARTNO", "HEADER", "BRANCH", "CALSUB", "DEFSUB", "ENDLP",
                                "LABEL",  "LOOP",   "PARTOP", "PROGLG", "INS",    "MACH",
                                "MCN",    "PRINT",  "PP",     "IDENT",  "REM"};
  for (const char* w : words)
    if (p.compare(0, std::strlen(w), w) == 0) return true;
  // DISP and DSP lines are text unless the prefix holds /ON or /OFF: "DISPLY/ON" is assembled like
  // an ordinary statement.
  if (p.compare(0, 4, "DISP") == 0 || p.compare(0, 3, "DSP") == 0)
    return p.find("/ON") == std::string::npos && p.find("/OFF") == std::string::npos;
  return false;
}

// Cuts at 131 characters without a message; dst must have CLF_WORD bytes.
void copy_word(char* dst, const std::string& src) {
  size_t n = src.size() < CLF_WORD - 1 ? src.size() : CLF_WORD - 1;
  std::memcpy(dst, src.data(), n);
  dst[n] = '\0';
}


const char kSyntaxChars[] = "\"!#$%&'()*/@[]\\{}:;=?<>";

// Number checks of one field text; returns false after writing a message.
bool check_number(char* f, int32_t line, int32_t field, int32_t err) {
  if (f[0] == '\0') return true;
  int dots = 0;
  for (const char* c = f; *c; ++c) dots += *c == '.';
  // A text beginning with a letter is a word and may hold no point; anything else is treated as a
  // number with at most one.
  if (!letter(f[0])) {
    if (dots >= 2) {
      CLF_errline(err, "line %d**two decimals in fld %d", line, field);
      return false;
    }
    // Trailing zeros are removed in place, but one digit after the point stays: "1.500" becomes
    // "1.5" and "2.000" becomes "2.0".
    if (dots == 1) {
      char* point = std::strchr(f, '.');
      size_t n = std::strlen(f);
      while (n > static_cast<size_t>(point - f) + 2 && f[n - 1] == '0') f[--n] = '\0';
    }
    return true;
  }
  if (dots > 0) {
    CLF_errline(err, "line %d**decimal in field %d", line, field);
    return false;
  }
  return true;
}

bool check_syntax(const char* f, int32_t line, int32_t field, int32_t err) {
  if (std::strpbrk(f, kSyntaxChars) == nullptr) return true;
  CLF_errline(err, "line %d**syntax err in field %d", line, field);
  return false;
}

}  // namespace

bool CLF_dropped_line(const char* t) {
  if (t[0] == '\0') return true;
  // White space may stand between the two dollar signs, so "$ $ text" is dropped too; a single "$"
  // is not enough.
  if (t[0] == '$') {
    const char* c = t + 1;
    while (*c && space(*c)) ++c;
    if (*c == '$') return true;
  }
  // The comparison is case-sensitive, and the blank or slash belongs to the prefix: "FEED/10" is
  // dropped, "FEEDX/10" stays.
  static const char* prefixes[] = {"MSYS ",  "MSYS/",  "PAINT ",  "PAINT/",  "END-OF-PATH ",
                                   "ARROW ", "ARROW/", "COLOR ",  "COLOR/",  "FEED ",
                                   "FEED/",  "LINNO ", "LINNO/",  "PATH ",   "PATH/",
                                   "PATTRN ", "PATTRN/", "PRINT ", "PRINT/", "SPEED ",
                                   "SPEED/", "VIEW ",  "VIEW/"};
  for (const char* p : prefixes)
    if (starts(t, p)) return true;
  return std::strcmp(t, "END-OF-PATH") == 0;
}

// An over-long line makes the result -1, but reading goes on so that later ones are reported as
// well. A read error ends at once and leaves the lines kept so far in the list.
int32_t CLF_recread(int32_t channel, CMEM_pool* pool, CLF_line** list, int32_t err_channel) {
  *list = nullptr;
  CLF_line** tail = list;
  char line[clf_files::kLineLimit + 1];
  int32_t length = 0, count = 0, result = 0;
  for (;;) {
    bool longer = false;
    int32_t status = clf_files::read_line(channel, line, length, &longer);
    if (status == clf_files::kEndOfFile) return result;
    if (status < 0) {
      CLF_errline(err_channel, "*** cls file read error/ not found ***");
      return -1;
    }
    // Dropped lines are counted as well, so that messages give the line's real place in the
    // source.
    ++count;
    if (longer) {
      // The rest of the line is lost: the source cannot be converted as written.
      CLF_errline(err_channel, "line %d**line longer than %d characters", count, clf_files::kLineLimit);
      result = -1;
    }
    // Trailing control characters and bytes of 128 and above are cut; trailing blanks stay.
    while (length > 0 && static_cast<signed char>(line[length - 1]) < 32) --length;
    line[length] = '\0';
    const char* t = line;
    while (*t && space(*t)) ++t;
    if (CLF_dropped_line(t)) continue;
    auto* node = static_cast<CLF_line*>(CMEM_pool_calloc(pool, 1, sizeof(CLF_line), __LINE__, __FILE__));
    // Relies on the node being zeroed: strncpy writes no terminator when the text fills all 151
    // characters.
    std::strncpy(node->text, t, CLF_LINE_TEXT - 1);
    node->number = count;
    *tail = node;
    tail = &node->next;
  }
}

// Joins lines until one has no continuation mark "$". On each line "$$" and what follows it is cut
// first, then everything after the mark: "GOTO/1,$" followed by "2" gives "GOTO/1,2".
void CLF_getstmt(CLF_stmt* stmt, const CLF_line* line) {
  stmt->text[0] = '\0';
  stmt->number = line->number;
  stmt->too_long = 0;
  size_t len = 0;
  bool call = false;
  bool first = true;
  const CLF_line* node = line;
  for (;;) {
    std::string p = prefix11(node->text);
    if (!first && text_statement(p)) {
      // A text line cannot continue a statement: the statement ends before it, and the
      // text line is the next statement.
      stmt->next = const_cast<CLF_line*>(node);
      return;
    }
    // A text line is copied as it stands: "$" and "$$" in it are plain characters, and it has no
    // continuation.
    if (text_statement(p)) {
      std::strncpy(stmt->text, node->text, CLF_STMT_TEXT - 1);
      stmt->text[CLF_STMT_TEXT - 1] = '\0';
      stmt->next = node->next;
      return;
    }
    // The first line decides for the whole statement, so continuation lines of a CALL follow its
    // "$" rules too.
    if (first) call = p.compare(0, 5, "CALL/") == 0;
    first = false;
    std::string l = node->text;
    size_t cc = l.find("$$");
    if (cc != std::string::npos) l.erase(cc);
    size_t mark = std::string::npos;
    // In a CALL a "$" can belong to an argument. With a comma on the line, the mark is the first
    // "$" after the first comma, so "CALL/A$B,X=1$" keeps the one after A. Without a comma, a "$"
    // counts only when at most one character follows it.
    if (call) {
      size_t comma = l.find(',');
      if (comma != std::string::npos) {
        mark = l.find('$', comma + 1);
      } else {
        for (size_t i = l.find('$'); i != std::string::npos; i = l.find('$', i + 1))
          if (l.size() - i - 1 <= 1) { mark = i; break; }
      }
    } else {
      mark = l.find('$');
    }
    if (mark != std::string::npos) l.erase(mark + 1);
    while (!l.empty() && space(l.back())) l.pop_back();
    if (stmt->too_long) {
      // The text is full: the continuation lines are passed over to the statement's end, so
      // that none of them is taken for a statement of its own.
      if (!l.empty() && l.back() == '$' && node->next != nullptr) {
        node = node->next;
        continue;
      }
      stmt->next = node->next;
      return;
    }
    if (len + l.size() > CLF_STMT_TEXT - 1) {
      stmt->too_long = 1;
      // Must be read before the resize, which can cut off the mark.
      bool continued = !l.empty() && l.back() == '$';
      l.resize(CLF_STMT_TEXT - 1 - len);
      std::memcpy(stmt->text + len, l.data(), l.size());
      len += l.size();
      stmt->text[len] = '\0';
      if (continued && node->next != nullptr) {
        node = node->next;
        continue;
      }
      stmt->next = node->next;
      return;
    }
    std::memcpy(stmt->text + len, l.data(), l.size());
    len += l.size();
    stmt->text[len] = '\0';
    if (len > 0 && stmt->text[len - 1] == '$' && node->next != nullptr) {
      // The mark and the blanks before it go, so the next line is joined without a separator.
      --len;
      while (len > 0 && space(stmt->text[len - 1])) --len;
      stmt->text[len] = '\0';
      node = node->next;
      continue;
    }
    if (len > 0 && stmt->text[len - 1] == '$') {
      // A continuation mark on the last line of the source ends the statement there.
      --len;
      while (len > 0 && space(stmt->text[len - 1])) --len;
      stmt->text[len] = '\0';
    }
    stmt->next = node->next;
    return;
  }
}

// Gathers the word up to the slash, ignoring blanks and upper-casing. The result is the index in
// stmt->text where the fields begin: "GOTO/1,2" gives GOTO and 5, "FINI" gives 4, the end of the
// text. The words in the table below need no slash: "PARTNO ABC" gives PARTNO and 7.
int32_t CLF_getmajor(const CLF_line* line, const CLF_syn* syns, CLF_major* major, CLF_stmt* stmt) {
  std::memset(major, 0, sizeof *major);
  CLF_getstmt(stmt, line);
  const char* t = stmt->text;
  std::string got;
  size_t i = 0;
  const char* text_word = nullptr;
  static const char* six[] = {"PARTNO", "DISPLY", "HEADER", "PPRINT", "REMARK", "INSERT", "MACHIN"};
  for (; t[i] && t[i] != '/'; ++i) {
    if (space(t[i])) continue;
    if (got.size() < CLF_WORD - 1) got += upper(t[i]);
    // MACH is complete only when no letter follows directly; otherwise gathering goes on so that
    // MACHIN can still match.
    if (got.size() == 4 && got == "MACH" && !letter(t[i + 1])) text_word = "MACH";
    if (got.size() == 6)
      for (const char* w : six)
        if (got == w) text_word = w;
    if (text_word) {
      ++i;
      break;
    }
  }
  int32_t position = static_cast<int32_t>(i);
  if (!text_word) {
    if (t[i] == '/') position = static_cast<int32_t>(i + 1);
    // The last "=" separates the name from the word: "A=GOTO/1" gives name A and major word GOTO.
    size_t eq = got.rfind('=');
    if (eq != std::string::npos) {
      copy_word(major->name, got.substr(0, eq));
      copy_word(major->major, got.substr(eq + 1));
    } else {
      copy_word(major->major, got);
    }
  } else {
    copy_word(major->major, text_word);
    while (t[i] && space(t[i])) ++i;
    position = static_cast<int32_t>(t[i] == '/' ? i + 1 : i);
  }
  // The first entry that matches on either side wins. The synonym is filled in even when the
  // statement used the vocabulary word itself, so CLF_ismajor then answers to both.
  for (const CLF_syn* s = syns; s; s = s->next) {
    if (std::strcmp(s->word, major->major) == 0 || std::strcmp(s->synonym, major->major) == 0) {
      copy_word(major->major, s->word);
      copy_word(major->synonym, s->synonym);
      break;
    }
  }
  return position;
}

// Entry 0 takes the major word and its name, the fields start at entry 1. A check of -1 also fills
// the head and runs the character checks. A failed check still leaves the entries filled, whereas
// too many fields stop the split at once, before values and synonyms are handled.
int32_t CLF_getfields(const CLF_stmt* stmt, const CLF_syn* syns, const CLF_major* major,
                      int32_t position, int32_t check, CLF_fields* f, int32_t err) {
  std::memset(f, 0, sizeof *f);
  std::strcpy(f->word[0], major->major);
  std::strcpy(f->value[0], major->name);
  std::strcpy(f->synonym[0], major->synonym);
  int32_t result = 0;
  if (stmt->too_long) {
    CLF_errline(err, "line %d**statement longer than %d characters", stmt->number, CLF_STMT_TEXT - 1);
    result = -1;
  }
  const char* m = major->major;
  bool text = CLF_textfields(m);
  // These major words keep the case of their fields and are also exempt from the number and syntax
  // checks.
  bool keep_case = std::strstr(m, "PATH") != nullptr ||
                   CLF_inlist(m, {"TLDATA", "DISPLY", "LOOP", "PROGLG", "MACHIN"});
  const char* t = stmt->text;
  size_t tl = std::strlen(t);
  size_t pos = position < 0 ? 0 : static_cast<size_t>(position);
  if (pos > tl) pos = tl;
  std::string rest;
  for (size_t i = pos; i < tl; ++i)
    if (!space(t[i])) rest += keep_case ? t[i] : upper(t[i]);
  f->count = rest.empty() ? 1 : 2;
  if (check == -1) {
    // The head is everything before the fields without blanks, name and slash included: "A =
    // GOTO/1" gives "A=GOTO/".
    std::string head;
    for (size_t i = 0; i < pos; ++i)
      if (!space(t[i])) head += upper(t[i]);
    if (head.size() > CLF_HEAD - 1) head.resize(CLF_HEAD - 1);
    std::strcpy(f->head, head.c_str());
  }
  if (text) {
    // The text of a text statement is its one field.
    copy_word(f->word[1], rest);
    return result;
  }
  // Split at commas; the character after a comma always starts the new field.
  size_t n = 0;
  bool after_comma = false;
  for (char c : rest) {
    // A comma directly after a separating comma is text: "A,,B" gives the fields "A" and ",B". A
    // final comma leaves an empty last field.
    if (c == ',' && !after_comma) {
      if (f->count == CLF_MAX_FIELDS) {
        CLF_errline(err, "line %d**more than %d fields", stmt->number, CLF_MAX_FIELDS - 1);
        return -1;
      }
      ++f->count;
      n = 0;
      after_comma = true;
      continue;
    }
    after_comma = false;
    if (n < CLF_WORD - 1) f->word[f->count - 1][n++] = c;
  }
  for (int32_t i = 1; i < f->count; ++i) {
    // Only the first "=" separates: "X=A=B" gives word X and value "A=B".
    if (char* eq = std::strchr(f->word[i], '=')) {
      std::strcpy(f->value[i], eq + 1);
      *eq = '\0';
    }
  }
  // Comes after the value split so that a synonym before "=" is recognized; values are not
  // translated.
  for (int32_t i = 1; i < f->count; ++i) {
    for (const CLF_syn* s = syns; s; s = s->next) {
      if (std::strcmp(s->synonym, f->word[i]) == 0) {
        std::strcpy(f->synonym[i], s->synonym);
        std::strcpy(f->word[i], s->word);
        break;
      }
    }
  }
  if (check == -1 && !keep_case) {
    bool call = std::strcmp(m, "CALL") == 0;
    // Starts at entry 0, so messages count the major word as field 1.
    for (int32_t i = 0; i < f->count; ++i) {
      int32_t fld = i + 1;
      if (!check_number(f->word[i], stmt->number, fld, err)) result = -1;
      if (!check_number(f->value[i], stmt->number, fld, err)) result = -1;
      // CALL arguments may hold characters of the syntax set, such as the "$" that CLF_getstmt
      // keeps.
      if (!call) {
        if (!check_syntax(f->word[i], stmt->number, fld, err)) result = -1;
        if (!check_syntax(f->value[i], stmt->number, fld, err)) result = -1;
      }
    }
  }
  return result;
}

// Builds name=major/word=value,word=value from the translated words, so synonyms are not restored.
// On failure the old statement text stays.
int32_t CLF_recbld(const CLF_fields* f, CLF_stmt* stmt) {
  std::string s;
  if (f->value[0][0]) s = std::string(f->value[0]) + "=";
  s += f->word[0];
  for (int32_t i = 1; i < f->count; ++i) {
    s += i == 1 ? "/" : ",";
    s += f->word[i];
    if (f->value[i][0]) s += std::string("=") + f->value[i];
  }
  if (s.size() > CLF_STMT_TEXT - 1) return -1;
  std::strcpy(stmt->text, s.c_str());
  return 0;
}

// Appends to the entries already in the list and continues their numbering. Because the list grows
// during the walk, a synonym applies to the statements after its SYN, not to those before.
int32_t CLF_synread(CLF_line** list, CMEM_pool* pool, CLF_syn** syns, int32_t err) {
  int32_t number = 0;
  CLF_syn** tail = syns;
  while (*tail) {
    ++number;
    tail = &(*tail)->next;
  }
  bool macro = false, copy = false, failed = false;
  CLF_line* prev_last = nullptr;  // last line node of the statement before
  CLF_line* node = *list;
  // These work areas are shared by all calls, so two calls must not overlap.
  static CLF_stmt stmt;
  static CLF_major major;
  static CLF_fields fields;
  while (node) {
    int32_t position = CLF_getmajor(node, *syns, &major, &stmt);
    const char* m = major.major;
    if (!std::strcmp(m, "MACRO") || !std::strcmp(m, "CALL")) macro = true;
    if (!std::strcmp(m, "COPY") || !std::strcmp(m, "INDEX")) copy = true;
    CLF_line* last = node;
    while (last->next != stmt.next) last = last->next;
    if (std::strcmp(m, "SYN") != 0) {
      prev_last = last;
      node = stmt.next;
      continue;
    }
    CLF_getfields(&stmt, *syns, &major, position, 0, &fields, err);
    // Unlinks every line of the statement. prev_last is left alone, so SYN statements in a row are
    // all cut behind the same predecessor.
    if (prev_last == nullptr) *list = stmt.next;
    else prev_last->next = stmt.next;
    for (int32_t i = 1; i < fields.count; i += 2) {
      const char* a = fields.word[i];
      const char* b = i + 1 < fields.count ? fields.word[i + 1] : "";
      const char *word, *syn;
      // Either order is accepted. Of two texts beginning with letters the longer is the vocabulary
      // word, the second if they are equal: "GT,GOTO" and "GOTO,GT" both make GT a synonym of
      // GOTO. Otherwise the one not beginning with a letter is the word.
      if (letter(a[0]) && letter(b[0])) {
        bool a_longer = std::strlen(a) > std::strlen(b);
        word = a_longer ? a : b;
        syn = a_longer ? b : a;
      } else if (!letter(a[0])) {
        word = a;
        syn = b;
      } else {
        word = b;
        syn = a;
      }
      // The limits are those of the CLF_syn arrays. A pair that does not fit is skipped, and the
      // remaining pairs are still read before -1 is returned.
      if (std::strlen(word) > 8 || std::strlen(syn) > 10) {
        CLF_errline(err, "line %d**synonym pair too long: %s,%s", stmt.number, a, b);
        failed = true;
        continue;
      }
      auto* e = static_cast<CLF_syn*>(CMEM_pool_calloc(pool, 1, sizeof(CLF_syn), __LINE__, __FILE__));
      std::strcpy(e->word, word);
      std::strcpy(e->synonym, syn);
      e->number = ++number;
      *tail = e;
      tail = &e->next;
    }
    node = stmt.next;
  }
  if (failed) return -1;
  return (macro && copy) ? 3 : copy ? 2 : macro ? 1 : 0;
}

// A text of 300 characters gives pieces of 148, 148 and 4. CLF_getstmt joins them again, but drops
// blanks that stand just before a "$".
void CLF_textlines(const char* text, int32_t number, CMEM_pool* pool, CLF_line** head, CLF_line** tail) {
  constexpr size_t kPiece = 148;
  size_t left = std::strlen(text);
  for (;;) {
    auto* node = static_cast<CLF_line*>(CMEM_pool_calloc(pool, 1, sizeof(CLF_line), __LINE__, __FILE__));
    size_t n = left < kPiece ? left : kPiece;
    std::memcpy(node->text, text, n);
    if (left >= kPiece) node->text[n] = '$';
    node->number = number;
    if (*head == nullptr) *head = node;
    else (*tail)->next = node;
    *tail = node;
    if (left < kPiece) break;
    text += n;
    left -= n;
  }
}

CLF_line* CLF_lastline(CLF_line* first, const CLF_line* next) {
  CLF_line* l = first;
  while (l->next != next && l->next != nullptr) l = l->next;
  return l;
}

bool CLF_ismajor(const CLF_major* m, const char* word) {
  return std::strcmp(m->major, word) == 0 || std::strcmp(m->synonym, word) == 0;
}

bool CLF_inlist(const char* w, std::initializer_list<const char*> list) {
  for (const char* x : list)
    if (std::strcmp(w, x) == 0) return true;
  return false;
}

// This differs from the list in text_statement: LOOP lines are copied raw there but split at
// commas here, while an MSYS statement can be continued yet has one field.
bool CLF_textfields(const char* m) {
  return CLF_inlist(m, {"PARTNO", "MACH", "HEADER", "BRANCH", "CALSUB", "DEFSUB", "ENDLP", "LABEL",
                        "PARTOP", "PPRINT", "REMARK", "IDENT", "INSERT", "MSYS", "PAINT", "ARROW",
                        "COLOR", "PATTRN", "PRINT"});
}

CLF_line* CLF_parse(CLF_line* node, const CLF_syn* syns, CLF_parsed* p) {
  p->position = CLF_getmajor(node, syns, &p->major, &p->stmt);
  return p->stmt.next;
}
