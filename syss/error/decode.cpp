/*
 * Turns error numbers into texts by searching an array of registered number ranges, each with its
 * own decoder and table. Registration appends to the array, and both lookups walk it from the
 * front, so the range registered first is tried first where two overlap. Numbers 1 to 66 are
 * answered from the built-in table and do not reach the registered ranges.
 */
#include "syss/error/decode.h"

#include <cstring>

#include "syss/error/error.h"
#include "syss/sm/sm.h"

namespace {

struct DecoderEntry {
  int32_t base;
  int32_t count;
  ErrorDecoderFn decoder;
  const ErrorTextPair* table;
};

// The numbers 1 to 66 are looked up here only: signal numbers and the error module's own.
const ErrorTextPair kBuiltIn[] = {
    {11, "Internal error: memory access violation"},
    {2, "Interrupt"},
    {8, "Floating point error"},
    {4, "Internal error: illegal instruction"},
    {22, "Internal error: abort signal"},
    {65, "Internal error"},
    {66, "User abort"},
    {0, nullptr},
};

DecoderEntry* g_registry = nullptr;
int32_t g_used = 0;
int32_t g_room = 0;

}  // namespace

void ERROR_register_decoder_fn(int32_t base, int32_t count, ErrorDecoderFn decoder,
                               const ErrorTextPair* table) {
  if (count > 5000)
    ERROR_note(__FILE__, __LINE__, "Module has registered %d error numbers, starting at %d",
               count, base);
  // The array starts with 20 entries and doubles when it is full, to 40, then 80.
  if (g_registry == nullptr) {
    g_room = 20;
    g_registry = static_cast<DecoderEntry*>(SM_alloc_persistent(g_room * sizeof(DecoderEntry)));
  } else if (g_used == g_room) {
    g_room *= 2;
    g_registry = static_cast<DecoderEntry*>(
        SM_realloc_persistent(g_registry, g_room * static_cast<int32_t>(sizeof(DecoderEntry))));
  }
  if (g_registry == nullptr) return;  // the storage manager has reported it
  g_registry[g_used++] = DecoderEntry{base, count, decoder, table};
}

const char* ERROR_decode_in_table(int32_t number, const ErrorTextPair* table) {
  if (table == nullptr) return nullptr;
  for (const ErrorTextPair* p = table; p->number != 0; ++p)
    if (p->number == number) return p->text;
  return nullptr;
}

const char* SYS_decode_error(int32_t number, const ErrorTextPair*) {
  // Number 1040002 gives the system's text for errno 2. A later strerror call may overwrite the
  // text.
  return std::strerror(number - SYS_ERRNO_BASE);
}

const char* ERROR_decode(int32_t number) {
  if (number >= 1 && number <= 66) return ERROR_decode_in_table(number, kBuiltIn);
  for (int32_t i = 0; i < g_used; ++i) {
    const DecoderEntry& e = g_registry[i];
    // 64-bit sum: a range near the top of the 32-bit numbers must not wrap.
    if (number >= e.base && static_cast<int64_t>(number) < static_cast<int64_t>(e.base) + e.count) {
      // A decoder that returns null does not end the search: a later range that also covers the
      // number still gets its turn.
      const char* text = e.decoder(number, e.table);
      if (text != nullptr) return text;
    }
  }
  return nullptr;
}

int32_t ERROR_ask_base(int32_t number) {
  if (number >= 1 && number <= 66) return 0;
  for (int32_t i = 0; i < g_used; ++i) {
    const DecoderEntry& e = g_registry[i];
    if (number >= e.base && static_cast<int64_t>(number) < static_cast<int64_t>(e.base) + e.count)
      return e.base;
  }
  // 0 stands both for a built-in number and for one that no range covers.
  return 0;
}
