/*
 * Keeps the program's argument list and answers lookups in it, taking elements that begin with '-'
 * as switches and the others as positional arguments. ARG_init_module stores the count and the
 * vector pointer; the lookups scan that shared state afresh, so before it runs they find an empty
 * list and the program name "unknown". Switch values and arguments are returned as pointers into
 * the vector's own texts, so those must stay alive and unchanged. The arg_ftn_ wrappers use the
 * same lookups but copy the value into the caller's buffer.
 */
#include "syss/shar/arg.h"

#include <cctype>
#include <cstring>

#include "syss/error/decode.h"
#include "syss/sm/sm.h"

namespace {
int32_t g_count = 0;
char** g_vector = nullptr;
const char* g_program_name = "unknown";
bool g_started = false;

const ErrorTextPair kArgTexts[] = {
    {ARG_SWITCH_NOT_FOUND, "Switch not found on command line"},
    {ARG_BUFFER_TOO_SMALL, "Fortran Buffer too Small for value"},
    {ARG_ARGUMENT_NOT_FOUND, "Argument not found on command line"},
    {0, nullptr},
};

// The cast keeps a char above 127 from reaching toupper as a negative value, which is undefined.
int upper(char c) { return std::toupper(static_cast<unsigned char>(c)); }
}  // namespace

void ARG_init_module(int32_t count, char** vector) {
  if (g_started) return;
  g_started = true;
  ERROR_register_decoder_fn(1045000, 5000, ERROR_decode_in_table, kArgTexts);
  g_count = count;
  g_vector = vector;
  if (count > 0 && vector != nullptr && vector[0] != nullptr) {
    // The name is what follows the last directory separator; both '\' and '/' separate.
    const char* p0 = vector[0];
    const char* name = p0;
    for (const char* p = p0; *p; ++p)
      if (*p == '\\' || *p == '/') name = p + 1;
    g_program_name = SM_string_copy_persistent(name);
  }
}

int32_t ARG_get_count() {
  int32_t n = 0;
  // Starts at 1, so the program element is not counted although ARG_get_argument(0) returns it:
  // "prog -x a b" counts 2, with a and b at indexes 1 and 2.
  for (int32_t i = 1; i < g_count; ++i)
    if (g_vector[i][0] != '-') ++n;
  return n;
}

const char* ARG_get_switch(const char* name, int32_t minimum, int32_t* status) {
  for (int32_t i = 1; i < g_count; ++i) {
    const char* el = g_vector[i];
    if (el[0] != '-') continue;
    const char* rest = el + 1;
    int32_t k = 0;
    while (name[k] != '\0' && rest[k] != '\0' && upper(name[k]) == upper(rest[k])) ++k;
    // With name "OUTPUT" and minimum 3, "-out=a" matches three characters and yields "a", "-ou" is
    // too short, and "-outx" is passed over because x is no separator.
    if (k < minimum) continue;
    char after = rest[k];
    if (after != '\0' && after != '=' && after != ':') continue;
    if (after == '\0') {
      *status = 1;
      return nullptr;
    }
    *status = 0;
    // "-out=" gives status 0 and an empty text, not nullptr.
    return rest + k + 1;
  }
  *status = ARG_SWITCH_NOT_FOUND;
  return nullptr;
}

const char* ARG_get_argument(int32_t index) {
  int32_t seen = 0;
  for (int32_t i = 0; i < g_count; ++i) {
    if (g_vector[i][0] == '-') continue;
    if (seen == index) return g_vector[i];
    ++seen;
  }
  return nullptr;
}

const char* ARG_get_program_name() { return g_program_name; }

void ARG_get_argv(int32_t* count, char*** vector) {
  *count = g_count;
  *vector = g_vector;
}

int32_t arg_ftn_get_count() { return ARG_get_count(); }

int32_t arg_ftn_get_switch(const cmsg& name, int32_t minimum, int32_t size, int32_t& length,
                           char* chars) {
  int32_t n = name.length < 0 ? 0 : (name.length > L_SPEC ? L_SPEC : name.length);
  char* tmp = static_cast<char*>(SM_alloc(n + 1));
  std::memcpy(tmp, name.chars, static_cast<size_t>(n));
  tmp[n] = '\0';
  int32_t status = 0;
  const char* value = ARG_get_switch(tmp, minimum, &status);
  // The copy of the name can go already, since value points into the argument vector.
  SM_free(tmp);
  if (status != 0) {
    length = 0;
    return status;
  }
  int32_t len = static_cast<int32_t>(std::strlen(value));
  if (len <= size) {
    std::memcpy(chars, value, static_cast<size_t>(len));
    length = len;
    return 0;
  }
  // A cut value fills one character less than the buffer: size 8 and ten characters give length 7.
  int32_t cut = size > 0 ? size - 1 : 0;
  std::memcpy(chars, value, static_cast<size_t>(cut));
  length = cut;
  return ARG_BUFFER_TOO_SMALL;
}

int32_t arg_ftn_get_argument(int32_t index, int32_t size, int32_t& length, char* chars) {
  const char* value = ARG_get_argument(index);
  if (value == nullptr) {
    length = 0;
    return ARG_ARGUMENT_NOT_FOUND;
  }
  int32_t len = static_cast<int32_t>(std::strlen(value));
  if (len < size) {
    std::memcpy(chars, value, static_cast<size_t>(len));
    length = len;
    return 0;
  }
  int32_t cut = size > 0 ? size - 1 : 0;
  std::memcpy(chars, value, static_cast<size_t>(cut));
  length = cut;
  return ARG_BUFFER_TOO_SMALL;
}
