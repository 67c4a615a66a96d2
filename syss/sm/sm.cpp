// Storage manager over the C heap: blocks of the transient and persistent areas.
#include "syss/sm/sm.h"

#include <cstdlib>
#include <cstring>

#include "syss/error/error.h"

namespace {
bool g_started = false;
void* checked(void* p, int32_t size) {
  if (p == nullptr && size > 0)
    ERROR_raise(__FILE__, __LINE__, 901, "out of memory: %d bytes", size);
  return p;
}
}  // namespace

void SM_init_module() { g_started = true; }

void* SM_alloc(int32_t size) {
  if (size < 0) return nullptr;
  return checked(std::malloc(static_cast<size_t>(size ? size : 1)), size);
}

void* SM_alloc_persistent(int32_t size) { return SM_alloc(size); }

void* SM_realloc_persistent(void* block, int32_t size) {
  if (size < 0) return nullptr;
  return checked(std::realloc(block, static_cast<size_t>(size ? size : 1)), size);
}

void SM_free(void* block) { std::free(block); }

char* SM_string_copy_persistent(const char* text) {
  size_t n = std::strlen(text);
  char* p = static_cast<char*>(SM_alloc_persistent(static_cast<int32_t>(n + 1)));
  if (p) std::memcpy(p, text, n + 1);
  return p;
}
