// Locale and code set of the run, 8-bit conversions, the text module, the debug tokens
// and the stack-debug state.
#include "syss/no/text.h"

#include <clocale>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "syss/error/decode.h"
#include "syss/error/error.h"
#include "syss/mach/mach.h"
#include "syss/shar/env.h"
#include "syss/sm/sm.h"

namespace {

const ErrorTextPair kTextTexts[] = {
    {TEXT_NO_TRANSLATION, "No translation exists for the given character"},
    {TEXT_BAD_LEAD_BYTE, "Lead byte is invalid for UTF-8 character"},
    {TEXT_LONG_UTF8, "Lead byte indicates UTF-8 character with more than 3 bytes"},
    {TEXT_NON_ASCII_REPLACE, "Tried to replace non-ascii character with ascii character\n"},
    {TEXT_LOCALE_NOT_SUPPORTED, "The current locale is not yet supported by Varnolith\n"},
    {TEXT_BUFFER_OVERWRITTEN, "A buffer was overwritten by the TEXT module\n"},
    {TEXT_NULL_POINTER, "A NULL pointer was passed to the TEXT module\n"},
    {TEXT_EXTRACT_PAST_END, "Tried to extract past the end of a string\n"},
    {TEXT_LOCALE_NOT_SUPPORTED, "The locale is not supported \n"},
    {0, nullptr},
};

// Stays -2 until OM_set_session_codeset is called. The 8-bit conversions act only when this is 8
// and the file code set is 5.
int32_t g_session_codeset = -2;
int32_t g_file_codeset = 0;
char g_code_page[6] = "";
bool g_text_started = false;
// Lets the text routines raise or log what they otherwise pass over in silence; set through
// TEXT_error_raise_error.
bool g_verbose = false;

// ISO 8859-5 to code page 866 for the Cyrillic letters; every other byte stays.
struct Tables {
  // read turns a file byte into a session byte and write turns it back.
  unsigned char read[256];
  unsigned char write[256];
  Tables() {
    // Both tables start as the identity, so a byte without a pair passes unchanged; this must come
    // before the pairs, which overwrite it.
    for (int i = 0; i < 256; ++i) read[i] = write[i] = static_cast<unsigned char>(i);
    // Fills both directions at once, so a letter converted on reading returns to its old byte on
    // writing: 0xB0 reads as 0x80, and 0x80 writes as 0xB0.
    auto pair = [&](int iso, int cp) {
      read[iso] = static_cast<unsigned char>(cp);
      write[cp] = static_cast<unsigned char>(iso);
    };
    for (int i = 0; i < 32; ++i) pair(0xB0 + i, 0x80 + i);  // capital A..YA
    for (int i = 0; i < 16; ++i) pair(0xD0 + i, 0xA0 + i);  // small a..pe
    for (int i = 0; i < 16; ++i) pair(0xE0 + i, 0xE0 + i);  // small er..ya
    pair(0xA1, 0xF0);  // capital IO
    pair(0xF1, 0xF1);  // small io
    pair(0xA4, 0xF2);  // capital Ukrainian IE
    pair(0xF4, 0xF3);
    pair(0xA7, 0xF4);  // capital YI
    pair(0xF7, 0xF5);
    pair(0xAE, 0xF6);  // capital short U
    pair(0xFE, 0xF7);
  }
};
const Tables& tables() {
  // Built on first use and kept for the rest of the run.
  static const Tables t;
  return t;
}

// Copies exactly n bytes and adds the zero, so the source needs no zero of its own at that point.
// With n = 0 it gives an allocated empty text, not null.
char* copy_n(const char* text, size_t n) {
  char* p = static_cast<char*>(SM_alloc_persistent(static_cast<int32_t>(n + 1)));
  if (p == nullptr) return nullptr;
  if (n) std::memcpy(p, text, n);
  p[n] = '\0';
  return p;
}

}  // namespace

// ---- Locale and code set --------------------------------------------------------------

const char* TEXT_oem_code_page(const char* locale_name) {
  // No locale, or the plain C and POSIX ones, count as US English.
  if (locale_name == nullptr || *locale_name == '\0' || std::strcmp(locale_name, "C") == 0 ||
      std::strcmp(locale_name, "POSIX") == 0 || std::strncmp(locale_name, "C.", 2) == 0)
    return "437";
  char lang[8] = {0};
  size_t i = 0;
  // Takes the leading lower-case letters, at most 7, as the language: "de_AT.UTF-8" gives "de" and
  // the territory text "AT.UTF-8". Later tests compare two characters of the territory, so the
  // encoding suffix doesn't matter.
  while (i < 7 && locale_name[i] >= 'a' && locale_name[i] <= 'z') {
    lang[i] = locale_name[i];
    ++i;
  }
  const char* territory = locale_name[i] == '_' ? locale_name + i + 1 : "";
  struct Row {
    const char* lang;
    const char* page;
  };
  static const Row kRows[] = {
      {"de", "850"}, {"fr", "850"}, {"it", "850"}, {"es", "850"}, {"pt", "850"}, {"nl", "850"},
      {"da", "850"}, {"sv", "850"}, {"nb", "850"}, {"nn", "850"}, {"no", "850"}, {"fi", "850"},
      {"is", "850"}, {"ca", "850"}, {"eu", "850"}, {"gl", "850"}, {"ga", "850"}, {"af", "850"},
      {"ru", "866"}, {"uk", "866"}, {"be", "866"}, {"bg", "866"},
      {"pl", "852"}, {"cs", "852"}, {"sk", "852"}, {"hu", "852"}, {"sl", "852"}, {"hr", "852"},
      {"ro", "852"}, {"sq", "852"}, {"bs", "852"},
      {"he", "862"}, {"ja", "932"}, {"el", "737"}, {"tr", "857"}, {"ar", "720"}, {"ko", "949"},
      {"th", "874"}, {"lt", "775"}, {"lv", "775"}, {"et", "775"}, {"vi", "1258"},
  };
  // "en_US" and a bare "en" give 437, "en_GB" gives 850.
  if (std::strcmp(lang, "en") == 0) return std::strncmp(territory, "US", 2) == 0 || *territory == '\0' ? "437" : "850";
  // A bare "zh" falls to 950, like every territory other than CN and SG.
  if (std::strcmp(lang, "zh") == 0) return std::strncmp(territory, "CN", 2) == 0 || std::strncmp(territory, "SG", 2) == 0 ? "936" : "950";
  for (const Row& r : kRows)
    if (std::strcmp(lang, r.lang) == 0) return r.page;
  return "437";
}

// Several pages that TEXT_oem_code_page can return, such as 936 and 949, have no code set here and
// give -1.
int32_t TEXT_code_page_to_codeset(const char* cp) {
  if (cp == nullptr) return -1;
  if (std::strcmp(cp, "437") == 0) return 0;
  if (std::strcmp(cp, "850") == 0 || std::strcmp(cp, "1252") == 0) return 1;
  if (std::strcmp(cp, "932") == 0) return 3;
  if (std::strcmp(cp, "866") == 0) return 8;
  if (std::strcmp(cp, "852") == 0) return 10;
  if (std::strcmp(cp, "862") == 0) return 11;
  return -1;
}

int32_t TEXT_cs_get_codeset(const char** text) {
  std::setlocale(LC_ALL, "");
  const char* ctype = std::setlocale(LC_CTYPE, "");
  // Set back after the LC_ALL call so that numbers keep the decimal point. In a locale with a
  // decimal comma, strtod would read "1.5" as 1.
  std::setlocale(LC_NUMERIC, "C");
  // The user's locale as named in the environment counts even when this host has not
  // installed it.
  const char* user = nullptr;
  // The order is that of POSIX, where LC_ALL overrides LC_CTYPE and LANG comes last; an empty
  // value counts as not set. LANG=ru_RU.UTF-8 alone leads to page 866 and code set 8.
  for (const char* v : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* e = std::getenv(v);
    if (e && *e) {
      user = e;
      break;
    }
  }
  if (user == nullptr) user = ctype;
  const char* cp = TEXT_oem_code_page(user);
  std::strncpy(g_code_page, cp, 5);
  g_code_page[5] = '\0';
  // Points at the module's own buffer, which the next call rewrites.
  if (text) *text = g_code_page;
  return TEXT_code_page_to_codeset(g_code_page);
}

void OM_set_session_codeset(int32_t codeset) { g_session_codeset = codeset; }
int32_t OM_ask_session_codeset() { return g_session_codeset; }
void OM_set_file_codeset(int32_t codeset) { g_file_codeset = codeset; }
int32_t OM_ask_file_codeset() { return g_file_codeset; }

void OM_convert_8bit_string_read(char* text) {
  if (text == nullptr || g_file_codeset != 5 || g_session_codeset != 8) return;
  // One byte becomes one byte, so the text can be converted in place.
  for (unsigned char* p = reinterpret_cast<unsigned char*>(text); *p; ++p) *p = tables().read[*p];
}

// Returns either the text itself or a new buffer from SM_alloc, so the caller must compare the two
// pointers before freeing the result. When no buffer can be had, the text comes back unconverted.
char* OM_convert_8bit_string_write(char* text) {
  if (text == nullptr || g_file_codeset != 5 || g_session_codeset != 8) return text;
  size_t n = std::strlen(text);
  auto* out = static_cast<unsigned char*>(SM_alloc(static_cast<int32_t>(n + 1)));
  if (out == nullptr) return text;
  for (size_t i = 0; i < n; ++i) out[i] = tables().write[static_cast<unsigned char>(text[i])];
  out[n] = '\0';
  return reinterpret_cast<char*>(out);
}

// Only the font library's presence is checked: the layout of its directory of fonts is not
// documented for this suite, so no font is looked at and no code-set warning is given.
void TEXT_cs_init_8bit() {
  // A missing variable or file is only logged; the caller gets no result to test.
  const char* name = ENV_translate_variable("VNRX_10_FILE");
  if (name == nullptr) {
    lprintf("Error while translating VNRX_10_FILE variable \n");
    return;
  }
  FILE* f = std::fopen(name, "rb");
  if (f == nullptr) {
    lprintf("Error while opening Font File (File #10) \n");
    return;
  }
  std::fclose(f);
}

// ---- Text module ----------------------------------------------------------------------

void TEXT_init_module() {
  if (g_text_started) return;
  g_text_started = true;
  ERROR_register_decoder_fn(1510000, 5000, ERROR_decode_in_table, kTextTexts);
}

// Copies the text without its bytes of 0x80 and above: "a", 0xE9, "b" becomes "ab". The buffer has
// room for the whole input, so the result may be shorter than its allocation. Dropped bytes are
// reported only in verbose mode.
char* TEXT_init_string(const char* text) {
  if (text == nullptr) return copy_n("", 0);
  size_t n = std::strlen(text);
  char* p = static_cast<char*>(SM_alloc_persistent(static_cast<int32_t>(n + 1)));
  if (p == nullptr) return nullptr;
  size_t k = 0;
  for (size_t i = 0; i < n; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      p[k++] = static_cast<char>(c);
    } else if (g_verbose) {
      ERROR_raise(__FILE__, __LINE__, TEXT_BAD_LEAD_BYTE, "Invalid character 0x%x\n", c);
    }
  }
  p[k] = '\0';
  return p;
}

void TEXT_free(char* text) { SM_free(text); }
// Counts bytes; one byte is one character throughout this module.
int32_t TEXT_count_characters(const char* text) { return text ? static_cast<int32_t>(std::strlen(text)) : 0; }
int32_t TEXT_strlen(const char* text) { return TEXT_count_characters(text); }
char* TEXT_copy(const char* text) { return text ? copy_n(text, std::strlen(text)) : copy_n("", 0); }

// Takes over first: it is freed once the joined copy exists, so the caller must go on with the
// result. If the allocation fails, null comes back and first still belongs to the caller. second
// may lie inside first, since both are copied before the free.
char* TEXT_append(char* first, const char* second) {
  size_t a = first ? std::strlen(first) : 0, b = second ? std::strlen(second) : 0;
  char* p = static_cast<char*>(SM_alloc_persistent(static_cast<int32_t>(a + b + 1)));
  if (p == nullptr) return nullptr;
  if (a) std::memcpy(p, first, a);
  if (b) std::memcpy(p + a, second, b);
  p[a + b] = '\0';
  if (first) SM_free(first);
  return p;
}

char* TEXT_truncate(const char* text, int32_t n) {
  if (n <= 0) {
    if (g_verbose) lprintf("Zero or Negative count passed to TEXT_truncate\n");
    return copy_n("", 0);
  }
  // strnlen looks at no more than n bytes, so a text without a closing zero is fine if it has at
  // least n.
  size_t len = text ? strnlen(text, static_cast<size_t>(n)) : 0;
  return copy_n(text ? text : "", len);
}

int32_t TEXT_strspn(const char* text, const char* set) {
  return text && set ? static_cast<int32_t>(std::strspn(text, set)) : 0;
}
int32_t TEXT_strcspn(const char* text, const char* set) {
  if (text == nullptr) return 0;
  // Without a set nothing can stop the span, so the whole length counts.
  return static_cast<int32_t>(set ? std::strcspn(text, set) : std::strlen(text));
}

int32_t TEXT_find_string(const char* text, const char* inner) {
  if (text == nullptr || inner == nullptr) return -1;
  const char* p = std::strstr(text, inner);
  return p ? static_cast<int32_t>(p - text) : -1;
}

// Reduces the result to -1, 0 or 1. Null sorts before any text, the empty one included, and two
// nulls are equal.
int32_t TEXT_strcmp(const char* a, const char* b) {
  if (a == nullptr) return b == nullptr ? 0 : -1;
  if (b == nullptr) return 1;
  int c = std::strcmp(a, b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

char* TEXT_to_locale(const char* text) { return TEXT_copy(text); }
int32_t TEXT_atoi(const char* text) { return text ? static_cast<int32_t>(std::strtol(text, nullptr, 10)) : 0; }
double TEXT_ator(const char* text) { return text ? std::strtod(text, nullptr) : 0.0; }

int32_t TEXT_to_rune(const char* text, bool* found) {
  // An empty text gives 0 with found set to false; otherwise the first byte comes back as 0 to
  // 255, not as a negative char.
  bool ok = text != nullptr && *text != '\0';
  if (found) *found = ok;
  return ok ? static_cast<unsigned char>(*text) : 0;
}

int32_t TEXT_replace_ascii(char* text, char from, char to) {
  if (text == nullptr) return TEXT_NULL_POINTER;
  // Refused before the text is touched. The code is returned in either mode; only the raised error
  // depends on g_verbose.
  if (static_cast<unsigned char>(from) >= 0x80 || static_cast<unsigned char>(to) >= 0x80) {
    if (g_verbose)
      ERROR_raise(__FILE__, __LINE__, TEXT_NON_ASCII_REPLACE,
                  "Tried to replace non-ascii character with ascii character\n");
    return TEXT_NON_ASCII_REPLACE;
  }
  for (char* p = text; *p; ++p)
    if (*p == from) *p = to;
  return 0;
}

bool TEXT_is_ascii(const char* text) {
  if (text == nullptr) return true;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
    if (*p >= 0x80) return false;
  return true;
}

// The result points into text and doesn't go past its closing zero: skipping 9 in "abc" gives the
// empty end, and a negative count skips nothing.
const char* TEXT_skip_characters(const char* text, int32_t n) {
  if (text == nullptr) return nullptr;
  size_t len = std::strlen(text);
  size_t k = n < 0 ? 0 : static_cast<size_t>(n);
  return text + (k < len ? k : len);
}

void TEXT_null_terminate(char* text, int32_t n) {
  // A negative n empties the text. The buffer's size isn't known here, so the caller must make
  // sure that n lies inside it.
  if (text != nullptr) text[n < 0 ? 0 : n] = '\0';
}

int32_t TEXT_extract_characters(const char* text, int32_t offset, int32_t n, char** out) {
  *out = nullptr;
  if (text == nullptr || offset < 0 || n < 0) return 0;
  size_t len = std::strlen(text);
  // Added as size_t, so two large counts can't overflow. For "hello", offset 2 with 3 characters
  // reaches 5 and fits; offset 3 with 3 reaches 6 and gives 0, with *out left null.
  if (static_cast<size_t>(offset) + static_cast<size_t>(n) > len) return 0;
  *out = copy_n(text + offset, static_cast<size_t>(n));
  return *out ? 1 : 0;
}

char* TEXT_format_string(const char* format, ...) {
  char work[5000];
  va_list a;
  va_start(a, format);
  int n = std::vsnprintf(work, sizeof work, format, a);
  va_end(a);
  // vsnprintf returns the length the full text would have had, so 5000 or more means it was cut.
  // The cut text is dropped and null returned; the longest result has 4999 characters. This error
  // is raised whatever g_verbose says.
  if (n < 0 || n >= static_cast<int>(sizeof work)) {
    ERROR_raise(__FILE__, __LINE__, TEXT_BUFFER_OVERWRITTEN, "TEXT_format_string overwrote a buffer");
    return nullptr;
  }
  return copy_n(work, static_cast<size_t>(n));
}

// Returns the former setting so that the caller can put it back.
bool TEXT_error_raise_error(bool verbose) {
  bool old = g_verbose;
  g_verbose = verbose;
  return old;
}

// ---- Debug tokens ---------------------------------------------------------------------

void RDEBUG_init_module() {}
void RDEBUG_register_token(const char*) {}
void RDEBUG_set_flag(const char*, int32_t) {}
void RDEBUG_free_list(RdebugList*) {}
void RDEBUG_init_debug_flags(const char*) {}
// No token is ever switched on (the callers test for 1).
int32_t RDEBUG_ask_flag(const char*) { return 2; }
void RDEBUG_get_list(RdebugList* list) {
  if (list == nullptr) {
    ERROR_internal(__FILE__, __LINE__, "Null list passed to RDEBUG module\n");
    return;
  }
  // An empty list with no tokens allocated, so RDEBUG_free_list has nothing to release.
  list->count = 0;
  list->tokens = nullptr;
}
int32_t RDEBUG_ask_hash_debug() { return -7; }

// ---- Stack-debug state ----------------------------------------------------------------

StkdbgState STKDBG__global_state = {false, {0, 0, 0}};
namespace {
bool g_stkdbg_started = false;
}

void STKDBG_init_module() {
  if (g_stkdbg_started) return;
  g_stkdbg_started = true;
  // The checking level is read once, so it must be set before this first call. The line also
  // overwrites anything STKDBG_set_shredding_state set earlier.
  STKDBG__global_state.shredding = MACH__checking_level > 0;
  STKDBG__global_state.values[0] = 512;
  STKDBG__global_state.values[1] = 0;
  STKDBG__global_state.values[2] = 20;
}

void STKDBG_set_shredding_state(bool flag) { STKDBG__global_state.shredding = flag; }
