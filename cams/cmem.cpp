#include "cams/cmem.h"

#include <cstdio>
#include <cstring>

#include "syss/error/error.h"
#include "syss/sm/sm.h"

// The storage areas are kept here over the storage manager's persistent blocks. An area
// takes storage from the storage manager in chunks of its growth step and hands out blocks
// from the current chunk one after the other; a block too large for a chunk gets a chunk
// of its own. Every block carries a small header naming its area, so that a single block
// can still be freed (it is marked dead; its storage comes back with the area) or resized.
// The whole area is freed at once, chunk by chunk. Blocks of persistent storage carry a
// header with no area and are storage manager blocks of their own.
//
// The pools hold one node per kept source line for the whole conversion, so the cost of a
// block beyond its contents is kept to the 16-byte header.

struct CMEM_chunk {
  CMEM_chunk* next;
  size_t used;      // bytes handed out from the start of the data
  size_t capacity;  // bytes of data after this header
};

struct CMEM_area {
  char name[64];
  int32_t growth;       // growth step in bytes
  CMEM_chunk* chunks;   // the chunks of the area; the first is the one blocks come from
  int32_t count;        // blocks in use
  uint32_t magic;
};

namespace {

constexpr uint32_t kAreaMagic = 0x434d454du;
constexpr uint32_t kBlockMagic = 0x424c4b21u;
constexpr size_t kAlign = 8;  // blocks are 8-byte aligned, as the storage manager hands them out

}  // namespace

struct CMEM_block {  // 16 bytes, so that the block after it stays 8-byte aligned
  CMEM_area* area;   // null for persistent storage
  uint32_t size;
  uint32_t magic;
};
static_assert(sizeof(CMEM_block) % kAlign == 0 && sizeof(CMEM_chunk) % kAlign == 0,
              "headers keep blocks aligned");

namespace {
using Block = CMEM_block;

CMEM_pool* g_active = nullptr;

Block* header_of(const void* p) {
  if (p == nullptr) return nullptr;
  Block* b = const_cast<Block*>(static_cast<const Block*>(p) - 1);
  return b->magic == kBlockMagic ? b : nullptr;
}

CMEM_chunk* new_chunk(size_t capacity) {
  auto* c = static_cast<CMEM_chunk*>(
      SM_alloc_persistent(static_cast<int32_t>(sizeof(CMEM_chunk) + capacity)));
  if (c == nullptr) return nullptr;
  c->next = nullptr;
  c->used = 0;
  c->capacity = capacity;
  return c;
}

// Storage for a block of `total` bytes (header included) in the area.
void* carve(CMEM_area* area, size_t total) {
  const size_t step = static_cast<size_t>(area->growth) - sizeof(CMEM_chunk);
  CMEM_chunk* current = area->chunks;
  if (current && current->capacity - current->used >= total) {
    void* p = reinterpret_cast<char*>(current + 1) + current->used;
    current->used += total;
    return p;
  }
  CMEM_chunk* c = new_chunk(total > step ? total : step);
  if (c == nullptr) return nullptr;
  c->used = total;
  if (total > step && current) {
    // A chunk of its own: the current chunk stays the one blocks come from.
    c->next = current->next;
    current->next = c;
  } else {
    c->next = current;
    area->chunks = c;
  }
  return c + 1;
}

void* new_block(CMEM_area* area, size_t size) {
  size_t total = sizeof(Block) + (size + kAlign - 1) / kAlign * kAlign;
  if (size > 0x7fffff00u - sizeof(Block) - sizeof(CMEM_chunk)) {
    ERROR_raise(__FILE__, __LINE__, 901, "block of %zu bytes too large", size);
    return nullptr;
  }
  void* storage = area ? carve(area, total) : SM_alloc_persistent(static_cast<int32_t>(total));
  if (storage == nullptr) return nullptr;
  std::memset(storage, 0, total);
  auto* b = static_cast<Block*>(storage);
  b->area = area;
  b->size = static_cast<uint32_t>(size);
  b->magic = kBlockMagic;
  if (area) ++area->count;
  return b + 1;
}

// Ends a block's life: a persistent block goes back to the storage manager, a pool block
// stays in its chunk until the area is freed.
void release_block(Block* b) {
  b->magic = 0;
  if (b->area == nullptr) {
    SM_free(b);
    return;
  }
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
  CMEM_chunk* c = a->chunks;
  while (c) {
    CMEM_chunk* n = c->next;
    SM_free(c);
    c = n;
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
  if (b) release_block(b);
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
  release_block(b);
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
