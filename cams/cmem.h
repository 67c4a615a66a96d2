// Named memory pools of the CL source converter. Everything built for one CL source is
// allocated in one pool and freed with it at once.
#pragma once

#include <cstddef>
#include <cstdint>

struct CMEM_area;

struct CMEM_pool {
  CMEM_area* area;        // the storage area that holds the pool's blocks
  char* area_name;        // "CAM:" followed by the pool name
  int32_t size_kb;        // growth size in kilobytes
  int32_t source_line;    // where the pool was created (for reports)
  char* source_file;
};

CMEM_pool* CMEM_create_pool(int32_t size_kb, const char* pool_name, int32_t source_line,
                            const char* source_file);
void CMEM_free_pool(CMEM_pool* pool, int32_t source_line, const char* source_file);
// count x size zero bytes from the pool (from persistent storage when pool is null).
void* CMEM_pool_calloc(CMEM_pool* pool, size_t count, size_t size, int32_t source_line,
                       const char* source_file);
// count x size zero bytes of persistent storage.
void* CMEM_calloc(size_t count, size_t size, int32_t source_line, const char* source_file);
// New size for a block of persistent storage (contents kept up to the smaller size).
void* CMEM_realloc(void* block, size_t size, int32_t source_line, const char* source_file);
// New size for a block of a pool, in the same pool.
void* CMEM_pool_realloc(void* block, size_t size, int32_t source_line, const char* source_file);
// A block in the same pool as the given block; null (after an internal error) for a block
// of the persistent area, which has no pool.
void* CMEM_private_alloc_in_same_pool(const void* block, size_t size, int32_t source_line,
                                      const char* source_file);
// Frees one block of a pool or of persistent storage.
void CMEM_free(void* block, int32_t source_line, const char* source_file);
// The active pool: set (error 920 for an invalid pool), asked, cleared.
void CMEM_set_active_pool(CMEM_pool* pool, int32_t source_line, const char* source_file);
CMEM_pool* CMEM_ask_active_pool();
void CMEM_clear_active_pool();
// Number of blocks in the pool's area (for reports and tests).
int32_t CMEM_pool_block_count(const CMEM_pool* pool);
