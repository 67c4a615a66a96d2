// Environment module: the process environment first, then the definitions read from the
// environment definition file and the files it includes.
#include "syss/shar/env.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "syss/error/decode.h"
#include "syss/error/error.h"
#include "syss/mach/mach.h"
#include "syss/sm/sm.h"

// Looks up variables, expands "$" references and parses definition files around a few shared lists
// in persistent storage. ENV_load_file gathers entries in g_pending, across nested includes, and
// puts them in front of g_definitions when the outermost file has loaded; a load that fails on its
// contents discards them. Each value is expanded as its line is read, and ENV_expand_name searches
// the pending entries too, so a line can use names defined above it. ENV_translate_variable also
// records the names it was asked for. Definitions from the standard places answer lookups only
// after ENV_vn_init has run.
extern char** environ;

namespace {

const ErrorTextPair kEnvTexts[] = {
    {ENV_NO_TRANSLATION, "No Translation exists for environment variable"},
    {ENV_BUFFER_TOO_SMALL, "Fortran Buffer to Small for Translation"},
    {ENV_IF_WITHOUT_ENDIF, "A #if in the environment file has no #endif"},
    {ENV_EXTRA_ENDIF, "An extra #endif was found in the environment file"},
    {ENV_RECURSIVE_INCLUDE, "A recursive #include loop was found in the environment file"},
    {ENV_INCLUDE_NOT_FOUND, "A #include specified a non-existent file"},
    {ENV_NOT_INITIALIZED, "The ENV module has not been initialized"},
    {ENV_SET_FAILED, "Unable to set variable due to system error"},
    {ENV_FILE_NOT_FOUND, "Environment file does not exist"},
    {ENV_NULL_POINTER, "Null pointer passed to ENV_set_variable"},
    {ENV_ROOT_DIR_NOT_SET, "VNRX_ROOT_DIR variable must be set"},
    {ENV_NO_CLOSE_BRACE, "No matching close brace found in environment file"},
    {ENV_NO_CLOSE_QUOTE, "No matching close quote found in environment file"},
    {0, nullptr},
};

// One entry of a list: "NAME=value" (definitions) or a name with an optional value
// (bookkeeping), in persistent storage.
struct EnvEntry {
  EnvEntry* next;
  char* text;
  // Null in definitions, whose value stands in text behind the "=". In g_from_environment it is
  // the value seen when the name was first recorded.
  char* value;
};

bool g_started = false;
EnvEntry* g_definitions = nullptr;
EnvEntry* g_pending = nullptr;
// Last pending entry. It keeps file order when appending and lets a finished load be joined to
// g_definitions without a walk.
EnvEntry* g_pending_tail = nullptr;
EnvEntry* g_from_environment = nullptr;
EnvEntry* g_not_found = nullptr;
// Number of ENV_load_file calls now nested; 0 means that no load is under way.
int32_t g_depth = 0;
bool g_loaded = false;

constexpr int kLineRoom = 255;  // 254 characters and the terminating zero

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}
// Letters and digits of the C locale, whatever the locale of the run.
bool is_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_name_char(char c) { return is_alpha(c) || (c >= '0' && c <= '9') || c == '_'; }

// The value of NAME in a list of "NAME=value" entries (exact comparison), or nullptr.
const char* find_in(const EnvEntry* list, const char* name, size_t len) {
  // The name need not be terminated. The test for "=" keeps a prefix from matching: "DIR" (len 3)
  // against "DIRS=x" finds "S" at index 3 and goes on.
  for (const EnvEntry* e = list; e != nullptr; e = e->next)
    if (std::strncmp(e->text, name, len) == 0 && e->text[len] == '=') return e->text + len + 1;
  return nullptr;
}

// Keeps the first record of a name: a later lookup adds nothing, even if the value has changed
// since. New entries go to the front. A failed allocation of the entry only loses the record, not
// the lookup.
void record_once(EnvEntry*& list, const char* name, const char* value) {
  for (const EnvEntry* e = list; e != nullptr; e = e->next)
    if (std::strcmp(e->text, name) == 0) return;
  auto* e = static_cast<EnvEntry*>(SM_alloc_persistent(sizeof(EnvEntry)));
  if (e == nullptr) return;
  e->text = SM_string_copy_persistent(name);
  e->value = value ? SM_string_copy_persistent(value) : nullptr;
  e->next = list;
  list = e;
}

void free_list(EnvEntry*& list) {
  while (list != nullptr) {
    // Read the link before the entry that holds it is freed.
    EnvEntry* next = list->next;
    if (list->value != nullptr) SM_free(list->value);
    SM_free(list->text);
    SM_free(list);
    list = next;
  }
}

// Drops what all nested files have gathered so far and resets the depth, so the next load starts
// from nothing. The tail must be cleared with the list, since add_pending would otherwise append
// to a freed entry.
void discard_pending() {
  free_list(g_pending);
  g_pending_tail = nullptr;
  g_depth = 0;
}

void add_pending(const char* name, size_t name_len, const char* value) {
  size_t vlen = std::strlen(value);
  auto* e = static_cast<EnvEntry*>(SM_alloc_persistent(sizeof(EnvEntry)));
  // Two bytes more than name and value, for "=" and the terminator: "DIR" and "/usr" need 3 + 4 +
  // 2 = 9.
  char* text = static_cast<char*>(SM_alloc_persistent(static_cast<int32_t>(name_len + vlen + 2)));
  if (e == nullptr || text == nullptr) return;  // the storage manager has reported it
  std::memcpy(text, name, name_len);
  text[name_len] = '=';
  std::memcpy(text + name_len + 1, value, vlen + 1);
  e->text = text;
  e->value = nullptr;
  e->next = nullptr;
  if (g_pending_tail) g_pending_tail->next = e;
  else g_pending = e;
  g_pending_tail = e;
}

// #if WORD is true when WORD agrees with the local machine format's name, without regard
// to case, over at least all but its last character and white space follows the agreeing
// part.
bool if_test_true(const char* word) {
  const char* name = MACH_OS;
  size_t n = std::strlen(name);
  size_t k = 0;
  while (k < n && word[k] != '\0') {
    char a = word[k], b = name[k];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
    if (a != b) break;
    ++k;
  }
  // For a name of five letters k must reach 4 or 5, and word[k] must be white space. A longer word
  // fails because a further letter stands there.
  return k + 1 >= n && is_space(word[k]);
}

}  // namespace

void ENV_init_module() {
  if (g_started) return;
  g_started = true;
  ERROR_register_decoder_fn(ENV_NO_TRANSLATION, 5000, ERROR_decode_in_table, kEnvTexts);
}

// The result belongs to the process environment or to the definitions list, so the caller must not
// free it. The process environment wins over a definition of the same name, and an empty value
// there still counts as found. Entries still pending in a load are not searched here;
// ENV_expand_name does that itself.
const char* ENV_translate_variable(const char* name) {
  if (name == nullptr) return nullptr;
  if (const char* v = std::getenv(name)) {
    record_once(g_from_environment, name, v);
    return v;
  }
  if (const char* v = find_in(g_definitions, name, std::strlen(name))) return v;
  if (std::strcmp(name, "VNRX_ROOT_DIR") == 0)
    ERROR_raise(__FILE__, __LINE__, ENV_ROOT_DIR_NOT_SET,
                "You must set the value of VNRX_ROOT_DIR prior to running\n");
  record_once(g_not_found, name, nullptr);
  return nullptr;
}

void env_ftn_translate_variable(const cmsg& name, const int32_t& size, cmsg& value,
                                int32_t& status) {
  value.length = 0;
  std::string_view n = name.view();
  // The counted name has no sure terminator, so a terminated copy is made for the lookup.
  char* temp = static_cast<char*>(SM_alloc(static_cast<int32_t>(n.size() + 1)));
  if (temp == nullptr) {
    status = ENV_NO_TRANSLATION;
    return;
  }
  std::memcpy(temp, n.data(), n.size());
  temp[n.size()] = '\0';
  const char* v = ENV_translate_variable(temp);
  SM_free(temp);
  if (v == nullptr) {
    status = ENV_NO_TRANSLATION;
    return;
  }
  int32_t len = static_cast<int32_t>(std::strlen(v));
  // The smaller of the caller's size and the 132 characters of a cmsg limits the copy.
  int32_t room = size < cmsg::room ? size : cmsg::room;
  if (len <= room) {
    std::memcpy(value.chars, v, static_cast<size_t>(len));
    value.length = len;
    status = 0;
  } else {
    // A value that does not fit is cut to one character less than the room: with size 10, a value
    // of 12 characters gives length 9 and ENV_BUFFER_TOO_SMALL. The maximum keeps a zero or
    // negative size from giving a negative count.
    int32_t keep = room - 1 > 0 ? room - 1 : 0;
    std::memcpy(value.chars, v, static_cast<size_t>(keep));
    value.length = keep;
    status = ENV_BUFFER_TOO_SMALL;
  }
}

// Each pass replaces the first "$" reference in a new copy and searches again from the start, so
// references inside a replaced value are expanded as well. The caller frees the result with
// SM_free. status may be null, and an undefined reference alone does not make the result null.
char* ENV_expand_name(const char* text, int32_t* status) {
  if (status) *status = 0;
  if (text == nullptr) return nullptr;
  size_t len = std::strlen(text);
  char* cur = static_cast<char*>(SM_alloc(static_cast<int32_t>(len + 1)));
  if (cur == nullptr) return nullptr;
  std::memcpy(cur, text, len + 1);
  int32_t replacements = 0;
  for (;;) {
    char* dollar = std::strchr(cur, '$');
    if (dollar == nullptr) return cur;
    const char* name;
    size_t name_len;
    size_t ref_len;
    if (dollar[1] == '{') {
      char* close = std::strchr(dollar + 2, '}');
      if (close == nullptr) {
        SM_free(cur);
        return nullptr;
      }
      name = dollar + 2;
      name_len = static_cast<size_t>(close - name);
      // ref_len is the whole reference: "${AB}" has name_len 2 and ref_len 5, while "$AB" has
      // ref_len 3.
      ref_len = name_len + 3;
    } else {
      name = dollar + 1;
      name_len = 0;
      while (is_name_char(name[name_len])) ++name_len;
      ref_len = name_len + 1;
    }
    char* key = static_cast<char*>(SM_alloc(static_cast<int32_t>(name_len + 1)));
    if (key == nullptr) {
      SM_free(cur);
      return nullptr;
    }
    std::memcpy(key, name, name_len);
    key[name_len] = '\0';
    const char* value = ENV_translate_variable(key);
    // Names defined earlier in the load under way are not in g_definitions yet.
    if (value == nullptr) value = find_in(g_pending, key, name_len);
    SM_free(key);
    if (value == nullptr && status) *status = ENV_NO_TRANSLATION;
    const char* repl = value ? value : "";
    size_t rlen = std::strlen(repl);
    size_t head = static_cast<size_t>(dollar - cur);
    size_t tail = std::strlen(dollar + ref_len);
    size_t total = head + rlen + tail;
    // Both limits are needed. A process variable A holding "$A" never grows the text and is
    // stopped by the count, while one that holds "$A" twice can also reach the length limit.
    if (++replacements > ENV_MAX_EXPANSIONS || total > static_cast<size_t>(ENV_MAX_EXPANDED_LENGTH)) {
      SM_free(cur);
      return nullptr;
    }
    char* next = static_cast<char*>(SM_alloc(static_cast<int32_t>(total + 1)));
    if (next == nullptr) {
      SM_free(cur);
      return nullptr;
    }
    std::memcpy(next, cur, head);
    std::memcpy(next + head, repl, rlen);
    // tail + 1 takes the terminator along. "$A/x" with A as "bin" has head 0, rlen 3 and tail 2,
    // giving "bin/x".
    std::memcpy(next + head + rlen, dollar + ref_len, tail + 1);
    SM_free(cur);
    cur = next;
  }
}

// Parses one file line by line and calls itself for "#include", all levels sharing g_pending and
// g_depth. Ten levels may be open; the eleventh call is taken for a loop, which is how a file
// including itself ends.
int32_t ENV_load_file(const char* path) {
  if (++g_depth > 10) {
    discard_pending();
    ERROR_raise(__FILE__, __LINE__, ENV_RECURSIVE_INCLUDE,
                "A recursive #include was found in the environment file %s \n", path);
    return ENV_RECURSIVE_INCLUDE;
  }
  // A directory is not a definition file, although the C library opens one for reading.
  FILE* f = std::fopen(path, "r");
  struct stat st_file {};
  if (f != nullptr && (::fstat(::fileno(f), &st_file) != 0 || S_ISDIR(st_file.st_mode))) {
    std::fclose(f);
    f = nullptr;
  }
  if (f == nullptr) {
    // Only this level is undone and the pending entries stay: the caller decides whether a missing
    // file matters. ENV_vn_init tries the next place, while an "#include" raises an error.
    --g_depth;
    return ENV_FILE_NOT_FOUND;
  }
  char line[kLineRoom];
  int32_t line_no = 0;
  // Counts the true "#if" tests still open in this file alone, so an "#if" must be closed in the
  // file that opened it.
  int32_t open_tests = 0;
  while (std::fgets(line, kLineRoom, f) != nullptr) {
    ++line_no;
    const char* p = line;
    while (is_space(*p)) ++p;
    if (*p == '#') {
      if (std::strncmp(p, "#if", 3) == 0) {
        const char* w = p + 3;
        while (is_space(*w)) ++w;
        if (if_test_true(w)) {
          ++open_tests;
          continue;
        }
        // The skip below moves line_no on, but the message has to name the line of the "#if".
        int32_t if_line = line_no;
        bool closed = false;
        while (std::fgets(line, kLineRoom, f) != nullptr) {
          ++line_no;
          if (std::strncmp(line, "#endif", 6) == 0) {
            closed = true;
            break;
          }
        }
        if (!closed) {
          std::fclose(f);
          discard_pending();
          ERROR_raise(__FILE__, __LINE__, ENV_IF_WITHOUT_ENDIF,
                      "A #if on line %d of file %s has no #endif\n", if_line, path);
          return ENV_IF_WITHOUT_ENDIF;
        }
      } else if (std::strncmp(p, "#endif", 6) == 0) {
        if (open_tests == 0) {
          std::fclose(f);
          discard_pending();
          ERROR_raise(__FILE__, __LINE__, ENV_EXTRA_ENDIF,
                      "The #endif on line %d of file %s has no #if\n", line_no, path);
          return ENV_EXTRA_ENDIF;
        }
        --open_tests;
      } else if (std::strncmp(p, "#include", 8) == 0) {
        const char* n = p + 8;
        while (is_space(*n)) ++n;
        size_t nlen = 0;
        while (n[nlen] != '\0' && !is_space(n[nlen])) ++nlen;
        // The name is part of line, so a buffer of the same size holds it and its terminator.
        char written[kLineRoom];
        std::memcpy(written, n, nlen);
        written[nlen] = '\0';
        int32_t st = 0;
        char* expanded = ENV_expand_name(written, &st);
        if (expanded == nullptr) {
          std::fclose(f);
          discard_pending();
          ERROR_raise(__FILE__, __LINE__, ENV_INCLUDE_NOT_FOUND,
                      "The #include on line %d of file %s could not be expanded\n %s expanded to NULL\n",
                      line_no, path, written);
          return ENV_INCLUDE_NOT_FOUND;
        }
        int32_t rc = ENV_load_file(expanded);
        SM_free(expanded);
        if (rc == ENV_FILE_NOT_FOUND) {
          std::fclose(f);
          discard_pending();
          ERROR_raise(__FILE__, __LINE__, ENV_INCLUDE_NOT_FOUND,
                      "The include file %s included in file %s does not exist\n", written, path);
          return ENV_INCLUDE_NOT_FOUND;
        }
        if (rc != 0) {  // only when the error module let a fatal error return
          std::fclose(f);
          return rc;
        }
      }
      // Any other "#" line is a comment.
      continue;
    }
    if (!is_alpha(*p) && *p != '_') continue;  // a comment
    const char* name = p;
    size_t name_len = 0;
    while (is_name_char(name[name_len])) ++name_len;
    const char* q = name + name_len;
    while (is_space(*q)) ++q;
    if (*q != '=') continue;  // a comment
    ++q;
    while (is_space(*q)) ++q;
    // Every character stored uses up at least one of line, so the value cannot outgrow this
    // buffer.
    char value[kLineRoom];
    size_t vlen = 0;
    bool bad_quote = false;
    char quote = 0;
    while (*q != '\0') {
      char c = *q;
      if (c == '"' || c == '\'') {
        const char* close = std::strchr(q + 1, c);
        if (close == nullptr) {
          bad_quote = true;
          quote = c;
          break;
        }
        // Quotes are dropped and neighbouring pieces joined: "a b"c gives a b c without the second
        // blank, that is "a bc". Blanks inside quotes are kept, and the closing quote must be on
        // the same line.
        for (const char* s = q + 1; s < close; ++s) value[vlen++] = *s;
        q = close + 1;
        continue;
      }
      // Outside quotes, white space or a control character ends the value and the rest of the line
      // is ignored. The cast keeps bytes above 0x7f from counting as negative where char is
      // signed.
      if (is_space(c) || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) break;
      value[vlen++] = c;
      ++q;
    }
    value[vlen] = '\0';
    if (bad_quote) {
      std::fclose(f);
      discard_pending();
      if (quote == '"')
        ERROR_raise(__FILE__, __LINE__, ENV_NO_CLOSE_QUOTE,
                    "Line %d of file %s is missing an ending \"\n", line_no, path);
      else
        ERROR_raise(__FILE__, __LINE__, ENV_NO_CLOSE_QUOTE,
                    "Line %d of file %s is missing an ending '\n", line_no, path);
      return ENV_NO_CLOSE_QUOTE;
    }
    int32_t st = 0;
    // The quotes are gone by now, so "$" is expanded inside single quotes too. An undefined
    // reference becomes empty text; only a null result is an error.
    char* expanded = ENV_expand_name(value, &st);
    if (expanded == nullptr) {
      std::fclose(f);
      discard_pending();
      ERROR_raise(__FILE__, __LINE__, ENV_NO_TRANSLATION,
                  "Line %d of file %s did not expand correctly\n %s expanded to NULL\n", line_no,
                  path, value);
      return ENV_NO_TRANSLATION;
    }
    // Within one load the first definition of a name wins, so a line above an "#include" takes
    // precedence over the included file.
    if (find_in(g_pending, name, name_len) == nullptr) add_pending(name, name_len, expanded);
    SM_free(expanded);
  }
  std::fclose(f);
  --g_depth;
  if (open_tests > 0) {
    discard_pending();
    ERROR_raise(__FILE__, __LINE__, ENV_IF_WITHOUT_ENDIF, "A #if in file %s has no #endif\n", path);
    return ENV_IF_WITHOUT_ENDIF;
  }
  // Only the outermost file publishes. The new entries go in front, so they hide entries of the
  // same name from an earlier load.
  if (g_depth == 0 && g_pending != nullptr) {
    g_pending_tail->next = g_definitions;
    g_definitions = g_pending;
    g_pending = g_pending_tail = nullptr;
  }
  return 0;
}

// The flag is set before any file is tried, so a second call does nothing even if no file was
// found.
void ENV_vn_init() {
  if (g_loaded) return;
  g_loaded = true;
  // The places are named through the process environment alone.
  bool done = false;
  auto try_path = [&](const char* dir, bool join) {
    if (done || dir == nullptr) return;
    if (!join) {
      done = ENV_load_file(dir) == 0;
      return;
    }
    size_t n = std::strlen(dir);
    // "/vnrx_env.dat" has 13 characters, and the fourteenth byte is the terminator.
    char* path = static_cast<char*>(SM_alloc(static_cast<int32_t>(n + 14)));
    if (path == nullptr) return;
    std::memcpy(path, dir, n);
    std::memcpy(path + n, "/vnrx_env.dat", 14);
    done = ENV_load_file(path) == 0;
    SM_free(path);
  };
  try_path(std::getenv("VNRX_ENV_FILE"), false);
  try_path("vnrx_env.dat", false);
  try_path(std::getenv("HOME"), true);
  try_path(std::getenv("VNRX_ROOT_DIR"), true);
}

// Changes the process environment, not g_definitions, so the new value also hides a definition of
// the same name in later lookups. A null value sets the variable to empty text and does not remove
// it.
int32_t ENV_set_variable(const char* name, const char* value) {
  if (name == nullptr) return ENV_NULL_POINTER;
  if (setenv(name, value ? value : "", 1) != 0) return ENV_SET_FAILED;
  return 0;
}

void ENV_print_filtered(EnvFilter filter, EnvPrinter printer) {
  if (printer == nullptr) printer = lprintf;
  printer("Current environment variables\n");
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
    const char* eq = std::strchr(*e, '=');
    if (eq == nullptr) {
      if (filter == nullptr || filter(*e)) printer("    %s\n", *e);
      continue;
    }
    size_t n = static_cast<size_t>(eq - *e);
    char name[256];
    if (n >= sizeof name) n = sizeof name - 1;
    std::memcpy(name, *e, n);
    name[n] = '\0';
    if (filter == nullptr || filter(name)) printer("    %-32s %s\n", name, eq + 1);
  }
  printer("Current configuration variables\n");
  for (const EnvEntry* d = g_definitions; d != nullptr; d = d->next) {
    // add_pending puts an "=" in every definition, so eq is not null here.
    const char* eq = std::strchr(d->text, '=');
    size_t n = static_cast<size_t>(eq - d->text);
    char name[256];
    if (n >= sizeof name) n = sizeof name - 1;
    std::memcpy(name, d->text, n);
    name[n] = '\0';
    if (filter != nullptr && !filter(name)) continue;
    // Goes through the normal lookup, so a definition hidden by the process environment is shown
    // with the value in force. The lookup also records the name.
    const char* t = ENV_translate_variable(name);
    printer("    %-32s %s\n", name, t ? t : "");
  }
}

// Lists the definitions only, each with the value a lookup gives now, which may come from the
// process environment.
void ENV_print_all(EnvPrinter printer) {
  if (printer == nullptr) printer = lprintf;
  for (const EnvEntry* d = g_definitions; d != nullptr; d = d->next) {
    const char* eq = std::strchr(d->text, '=');
    size_t n = static_cast<size_t>(eq - d->text);
    char name[256];
    if (n >= sizeof name) n = sizeof name - 1;
    std::memcpy(name, d->text, n);
    name[n] = '\0';
    const char* t = ENV_translate_variable(name);
    printer("Value of %s \t is   %s\n", name, t ? t : "");
  }
}

char* ENV_translate_registry_variable(const char*, const char*, const char*) { return nullptr; }

int32_t ENV__ask_recorded_count(int which) {
  int32_t n = 0;
  for (const EnvEntry* e = which == 0 ? g_from_environment : g_not_found; e; e = e->next) ++n;
  return n;
}

// g_loaded stays as it is, so further definitions have to come through ENV_load_file once
// ENV_vn_init has run. Values obtained earlier from the definitions must not be used after this
// call.
void ENV__forget_definitions() {
  free_list(g_definitions);
  free_list(g_from_environment);
  free_list(g_not_found);
  discard_pending();
}
