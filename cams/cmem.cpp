#include "cams/cmem.h"

#include <cstdio>
#include <cstring>

#include "syss/error/error.h"
#include "syss/sm/sm.h"

// The storage areas are kept here over the storage manager's persistent blocks: every block
// carries a header that links it into its area, so that an area is freed whole and a single
// block can still be freed or resized. Blocks of persistent storage carry a header with no
// area.

struct CMEM_block;

struct CMEM_area {
  char name[64];
  int32_t growth;       // growth step in bytes
  CMEM_block* first;    // the blocks of the area
  int32_t count;
  uint32_t magic;
};

namespace {

constexpr uint32_t kAreaMagic = 0x434d454du;
constexpr uint32_t kBlockMagic = 0x424c4b21u;

}  // namespace

struct CMEM_block {  // 8-byte aligned, as the storage manager hands out blocks
  CMEM_block* prev;
  CMEM_block* next;
  CMEM_area* area;  // null for persistent storage
  size_t size;
  uint32_t magic;
};

namespace {
using Block = CMEM_block;

CMEM_pool* g_active = nullptr;

Block* header_of(const void* p) {
  if (p == nullptr) return nullptr;
  Block* b = const_cast<Block*>(static_cast<const Block*>(p) - 1);
  return b->magic == kBlockMagic ? b : nullptr;
}

void* new_block(CMEM_area* area, size_t size) {
  size_t total = sizeof(Block) + size;
  if (total > 0x7fffffff) {
    ERROR_raise(__FILE__, __LINE__, 901, "block of %zu bytes too large", size);
    return nullptr;
  }
  auto* b = static_cast<Block*>(SM_alloc_persistent(static_cast<int32_t>(total)));
  if (b == nullptr) return nullptr;
  std::memset(b, 0, total);
  b->area = area;
  b->size = size;
  b->magic = kBlockMagic;
  if (area) {
    b->next = area->first;
    if (area->first) area->first->prev = b;
    area->first = b;
    ++area->count;
  }
  return b + 1;
}

void unlink_block(Block* b) {
  if (b->area == nullptr) return;
  if (b->prev) b->prev->next = b->next;
  else b->area->first = b->next;
  if (b->next) b->next->prev = b->prev;
  --b->area->count;
}

CMEM_area* create_area(const char* name, int32_t growth) {
  auto* a = static_cast<CMEM_area*>(SM_alloc_persistent(sizeof(CMEM_area)));
  if (a == nullptr) return nullptr;
  std::memset(a, 0, sizeof *a);
  std::snprintf(a->name, sizeof a->name, "%s", name);
  a->growth = growth;
  a->magic = kAreaMagic;
  return a;
}

void free_area(CMEM_area* a) {
  if (a == nullptr || a->magic != kAreaMagic) return;
  Block* b = a->first;
  while (b) {
    Block* n = b->next;
    b->magic = 0;
    SM_free(b);
    b = n;
  }
  a->magic = 0;
  SM_free(a);
}

bool pool_valid(const CMEM_pool* pool) {
  return pool != nullptr && pool->area != nullptr && pool->area->magic == kAreaMagic;
}

}  // namespace

CMEM_pool* CMEM_create_pool(int32_t size_kb, const char* pool_name, int32_t source_line,
                            const char* source_file) {
  const char* file = source_file ? source_file : "";
  char name[64] = "CAM:";
  if (pool_name && pool_name[0]) {
    std::strncat(name, pool_name, sizeof name - 5);
  } else {
    size_t n = std::strlen(file);
    std::strncat(name, n > 32 ? file + n - 32 : file, sizeof name - 5);
  }
  int32_t kb = size_kb < 8 ? 8 : size_kb;
  CMEM_area* area = create_area(name, kb * 1024);
  if (area == nullptr) return nullptr;
  auto* pool = static_cast<CMEM_pool*>(new_block(area, sizeof(CMEM_pool)));
  pool->area = area;
  pool->size_kb = kb;
  pool->source_line = source_line;
  pool->area_name = static_cast<char*>(new_block(area, std::strlen(name) + 1));
  std::strcpy(pool->area_name, name);
  pool->source_file = static_cast<char*>(new_block(area, std::strlen(file) + 1));
  std::strcpy(pool->source_file, file);
  return pool;
}

void CMEM_free_pool(CMEM_pool* pool, int32_t, const char*) {
  if (pool == nullptr) return;
  if (g_active == pool) g_active = nullptr;
  free_area(pool->area);
}

void* CMEM_calloc(size_t count, size_t size, int32_t, const char*) {
  return new_block(nullptr, count * size);
}

void* CMEM_pool_calloc(CMEM_pool* pool, size_t count, size_t size, int32_t source_line,
                       const char* source_file) {
  if (pool == nullptr) return CMEM_calloc(count, size, source_line, source_file);
  return new_block(pool->area, count * size);
}

static void* resize(void* block, size_t size, CMEM_area* area) {
  Block* b = header_of(block);
  void* fresh = new_block(area, size);
  if (fresh && b) std::memcpy(fresh, block, b->size < size ? b->size : size);
  if (b) {
    unlink_block(b);
    b->magic = 0;
    SM_free(b);
  }
  return fresh;
}

void* CMEM_realloc(void* block, size_t size, int32_t, const char*) {
  return resize(block, size, nullptr);
}

void* CMEM_pool_realloc(void* block, size_t size, int32_t, const char*) {
  Block* b = header_of(block);
  return resize(block, size, b ? b->area : nullptr);
}

void* CMEM_private_alloc_in_same_pool(const void* block, size_t size, int32_t, const char*) {
  Block* b = header_of(block);
  if (b == nullptr || b->area == nullptr) {
    ERROR_internal(__FILE__, __LINE__, "block is not in a pool: cannot allocate beside it");
    return nullptr;
  }
  return new_block(b->area, size);
}

void CMEM_free(void* block, int32_t, const char*) {
  Block* b = header_of(block);
  if (b == nullptr) return;
  unlink_block(b);
  b->magic = 0;
  SM_free(b);
}

void CMEM_set_active_pool(CMEM_pool* pool, int32_t, const char*) {
  if (!pool_valid(pool)) {
    ERROR_raise(__FILE__, __LINE__, 920, "Trying to set the active pool to an invalid pool");
    return;
  }
  g_active = pool;
}

CMEM_pool* CMEM_ask_active_pool() { return g_active; }
void CMEM_clear_active_pool() { g_active = nullptr; }

int32_t CMEM_pool_block_count(const CMEM_pool* pool) {
  return pool_valid(pool) ? pool->area->count : 0;
}
