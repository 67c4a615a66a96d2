/*
 * Keeps the vocabulary as a linked list of hashed words with their codes and looks words up in it.
 * CLF_vocopen opens a vocabulary file, and CLF_vocread lists the built-in words followed by the
 * words of the file. The lookups hash with the same CLF_str2hsh that made the keys and compare
 * keys alone, so list order decides between entries with equal keys.
 */
#include "cams/clf_voc.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "cams/clf_files.h"
#include "cams/clf_locate.h"
#include "syss/shar/env.h"

namespace {

struct Builtin {
  const char* word;
  int32_t code;
};

const Builtin kBuiltins[32] = {
    {"CALL", 2501},   {"CIRCLE", 4003}, {"COPY", 2505},   {"FINI", 2002},   {"FROM", 2001},
    {"GODLTA", 4002}, {"GOTO", 4001},   {"INDEX", 2504},  {"MACRO", 2502},  {"MSYS", 1900},
    {"PAINT", 3000},  {"SYN", 2506},    {"TERMAC", 2503}, {"ARROW", 3005},  {"BLUE", 3009},
    {"COLOR", 3006},  {"CYAN", 3007},   {"FEED", 3001},   {"GREEN", 3008},  {"LINNO", 3002},
    {"MAGENT", 3011}, {"PATH", 3014},   {"PATTRN", 3016}, {"PRINT", 3004},  {"RED", 3010},
    {"SIL", 3015},    {"SPEED", 3003},  {"TRANSL", 29},   {"VIEW", 1901},   {"WHITE", 3013},
    {"XYROT", 34},    {"YELLOW", 3012},
};

// Both tables are indexed by kind and must stay parallel; kinds 1 and 3 lead to the same
// vocabulary.
const char* kVocNames[4] = {"apt.voc", "bcl.voc", "iso.voc", "bcl.voc"};
const char* kVocVars[4] = {"VNRX_APT_VOC", "VNRX_BCL_VOC", "VNRX_ISO_VOC", "VNRX_BCL_VOC"};

// The tail is the caller's own pointer, taken by reference, so each call moves it on and the
// entries keep their order.
CLF_voc* append(CMEM_pool* pool, CLF_voc**& tail, int32_t key, int32_t code) {
  auto* e = static_cast<CLF_voc*>(CMEM_pool_calloc(pool, 1, sizeof(CLF_voc), __LINE__, __FILE__));
  e->key = key;
  e->code = code;
  *tail = e;
  tail = &e->next;
  return e;
}

// A run of characters above the blank (bytes of 128 and above end it).
const char* token(const char* p, char* out, size_t room) {
  while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
  size_t n = 0;
  while (static_cast<signed char>(*p) > 32) {
    // Characters that do not fit are still passed over, so the next token cannot begin inside this
    // one.
    if (n + 1 < room) out[n++] = *p;
    ++p;
  }
  out[n] = '\0';
  return p;
}

}  // namespace

// Adds each character's distance from 63, raised to its position counted from 1: "RED" gives 19 +
// 6^2 + 5^3 = 180. Case matters, and keys are not unique: "N" and "0" both give 15. Words of more
// than six characters give -1.
int32_t CLF_str2hsh(const char* word) {
  size_t n = std::strlen(word);
  if (n > 6) return -1;
  uint32_t sum = 0;
  for (size_t i = 0; i < n; ++i) {
    int64_t c = static_cast<signed char>(word[i]);
    uint64_t base = static_cast<uint64_t>(c > 63 ? c - 63 : 63 - c);
    uint64_t power = 1;
    for (size_t k = 0; k <= i; ++k) power *= base;  // at most 191^6, within 64 bits
    sum += static_cast<uint32_t>(power);
  }
  return static_cast<int32_t>(sum);
}

int32_t CLF_vocread(int32_t channel, CMEM_pool* pool, CLF_voc** list, int32_t err_channel) {
  *list = nullptr;
  CLF_voc** tail = list;
  for (const Builtin& b : kBuiltins) append(pool, tail, CLF_str2hsh(b.word), b.code);
  char line[clf_files::kLineLimit + 1];
  int32_t length;
  for (;;) {
    int32_t status = clf_files::read_line(channel, line, length);
    if (status == clf_files::kEndOfFile) return 0;
    if (status < 0) {
      CLF_errline(err_channel, "*** voc file read error/ not found ***");
      return -1;
    }
    char word[clf_files::kLineLimit + 1], code[clf_files::kLineLimit + 1];
    const char* p = token(line, word, sizeof word);
    token(p, code, sizeof code);
    // A word without a code is entered with code 0, which atoi gives for an empty text.
    append(pool, tail, CLF_str2hsh(word), std::atoi(code));
  }
}

// Tries the plain name, then the environment variable's value, then the place CLF_locate finds.
// Failure returns the status of the last open. name_out holds the last name tried and needs at
// least 133 bytes.
int32_t CLF_vocopen(int32_t kind, char* name_out) {
  if (kind < 0 || kind > 3) return clf_files::kOpenFailed;
  const char* name = kVocNames[kind];
  std::strcpy(name_out, name);
  int32_t ch = clf_files::open_text_read(name);
  if (ch > 0) return ch;
  if (const char* v = ENV_translate_variable(kVocVars[kind]); v != nullptr && v[0]) {
    std::strncpy(name_out, v, 132);
    name_out[132] = '\0';
    ch = clf_files::open_text_read(name_out);
    if (ch > 0) return ch;
  }
  char found[CLF_NAME_MAX + 1];
  if (CLF_locate(name, found) == 0) {
    std::strcpy(name_out, found);
    ch = clf_files::open_text_read(found);
    if (ch > 0) return ch;
  }
  return ch;
}

const CLF_voc* CLF_voc_find(const CLF_voc* list, const char* word) {
  int32_t key = CLF_str2hsh(word);
  for (const CLF_voc* e = list; e; e = e->next)
    if (e->key == key) return e;
  return nullptr;
}

// Prefers the first match with a code below 2000, else takes the last match. If a file adds FEED
// with code 1009, this returns that entry, while CLF_voc_find returns the built-in 3001.
const CLF_voc* CLF_voc_find_minor(const CLF_voc* list, const char* word) {
  int32_t key = CLF_str2hsh(word);
  const CLF_voc* last = nullptr;
  for (const CLF_voc* e = list; e; e = e->next) {
    if (e->key != key) continue;
    if (e->code < 2000) return e;
    last = e;
  }
  return last;
}
