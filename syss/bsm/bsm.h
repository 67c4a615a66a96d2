// Base storage manager: large blocks of operating-system memory from named pools, one
// sorted table of every block, statistics per pool and in total, and an optional limit
// on all memory taken (BSM_PSEUDO_VM_LIMIT).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Statuses (0 success).
constexpr int32_t BSM_NO_MEMORY = 101;
constexpr int32_t BSM_RELEASE_FAILED = 102;
constexpr int32_t BSM_NO_SUCH_BLOCK = 103;
constexpr int32_t BSM_BAD_POOL = 104;
constexpr int32_t BSM_NO_UNDO_FUNCTIONS = 106;

constexpr int32_t BSM_DEFAULT_POOL = 0;
constexpr int32_t BSM_UNDO_POOL = 1;
constexpr size_t BSM_MEGABYTE = 1024 * 1024;

struct BsmBlockEntry {
  char* start;
  char* end;
  void* backup;
  int32_t user_value;
  size_t size;
  int32_t pool;
};

struct BsmIterator {
  int32_t pool;
  int32_t index;
};

using BsmBackupFn = void* (*)(void* start, size_t size);   // nullptr on failure
using BsmReleaseFn = void (*)(void* backup, size_t size);
using BsmMonitorFn = void (*)(int32_t pool);
using BsmBlockFn = void (*)(const BsmBlockEntry* entry, void* user);
using BsmPrintFn = int (*)(FILE* stream, const char* format, ...);

void BSM_init_module();
void BSM_exit_module();
int32_t BSM_create_pool(const char* name);
int32_t BSM_free_pool(int32_t pool, bool unuse);
void* BSM_pool_alloc(int32_t pool, size_t size, int32_t* status);
void* BSM_pool_alloc_block(int32_t pool, size_t size, size_t* size_out, int32_t* status);
void* BSM_alloc(size_t size, int32_t* status);
void* BSM_alloc_block(size_t size, size_t* size_out, int32_t* status);
int32_t BSM_free(void* start);
const char* BSM_ask_pool_name(int32_t pool);
int32_t BSM_next_pool(int32_t pool);
int32_t BSM_pool_locate(const void* address, int32_t* entry);
void BSM_pool_init_iterator(int32_t pool, BsmIterator* it);
bool BSM_pool_next_iterator(BsmIterator* it, void** start, size_t* size);
// n_allocs, n_frees, n_bytes, max n_bytes, n_blocks, max n_blocks, overhead.
int32_t BSM_ask_pool_statistics(int32_t pool, size_t* n_allocs, size_t* n_frees, size_t* n_bytes,
                                size_t* max_bytes, size_t* n_blocks, size_t* max_blocks,
                                size_t* overhead);
// n_allocs, n_frees, bytes in use, overhead, maximum bytes in use, watermark.
void BSM_ask_statistics(size_t* n_allocs, size_t* n_frees, size_t* in_use, size_t* overhead,
                        size_t* max_in_use, size_t* watermark);
bool BSM_is_pool_backable(int32_t pool);
int32_t BSM_set_pool_backable(int32_t pool);
void* BSM_os_alloc(size_t size, int32_t* status);
int32_t BSM_os_free(void* start, size_t size);
bool BSM_valid_address(const void* address);
const BsmBlockEntry* BSM__pool_locate_block_p(const void* address);
void BSM__register_undo_functions(BsmBackupFn backup, BsmReleaseFn release);
int32_t BSM__for_all_blocks(BsmBlockFn fn, void* user);
int32_t BSM_ask_block_user_ptr(int32_t entry);
void BSM_set_block_user_ptr(int32_t entry, int32_t value);
BsmMonitorFn BSM_register_monitor(BsmMonitorFn fn);
size_t BSM_reset_watermark();
// The limit read from BSM_PSEUDO_VM_LIMIT (0: none).
size_t BSM_ask_limit();

// Reports (the storage statistics).
void BSM_custom_print_statistics(FILE* stream, BsmPrintFn print);
void BSM_print_statistics();

// Address helpers of the machine description.
uint32_t MACH_hash_address(const void* address, uint32_t n);
uint32_t MACH_hash_address_unbounded(const void* address);
bool MACH_is_address_on_stack(const void* address);
bool MACH_test_alignment(const void* address, size_t alignment);
