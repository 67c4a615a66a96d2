// Base storage manager over mmap: pools of blocks, the sorted block table, statistics and
// the memory limit.
#include "syss/bsm/bsm.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>

#include "syss/mach/mach.h"

namespace {

// Serves large memory blocks to named pools out of mmap and records each one in a single table
// sorted by start address. An allocation passes the limit check in BSM_os_alloc, goes into the
// table at its sorted place and is counted both in its pool and in the totals; release_entry
// undoes this for each path that gives a block back. The block table and an enlarged pool table
// come from BSM_os_alloc too and count as overhead, so they draw on the same limit as the blocks.
// Table indices shift whenever a block is added or removed.
struct BsmPool {
  char name[32];
  bool in_use;
  bool backable;
  size_t n_allocs, n_frees, n_bytes, max_bytes, n_blocks, max_blocks, overhead;
};

// The first two pools need no allocation; g_pools leaves this array when BSM_create_pool first
// finds no free record.
BsmPool g_static_pools[2];
BsmPool* g_pools = g_static_pools;
int32_t g_pool_count = 2;

// Entries 0 to g_block_count - 1 are kept sorted by start, which the binary search relies on;
// g_block_room is the capacity in entries, not bytes.
BsmBlockEntry* g_blocks = nullptr;
int32_t g_block_count = 0;
int32_t g_block_room = 0;
size_t g_block_table_bytes = 0;
char* g_last_end = nullptr;  // end of the highest block

// g_in_use counts block bytes and g_overhead the bytes of the tables. The maximum is the peak
// since the start, the watermark the peak since BSM_reset_watermark.
size_t g_n_allocs = 0, g_n_frees = 0, g_in_use = 0, g_overhead = 0, g_max_in_use = 0,
       g_watermark = 0;
size_t g_limit = 0;
size_t g_page = 4096;
size_t g_granularity = 4096;
bool g_started = false;

void* g_cache = nullptr;  // the last small block given back, not yet released
// Meaningful only while g_cache is set. The held block is no longer part of g_in_use.
size_t g_cache_size = 0;

BsmBackupFn g_backup = nullptr;
BsmReleaseFn g_release = nullptr;
BsmMonitorFn g_monitor = nullptr;

// A null name leaves the name empty, and a longer one is cut to 31 characters. The overhead starts
// with the pool's own record and grows by one table entry per block.
void init_pool(BsmPool& p, const char* name) {
  std::memset(&p, 0, sizeof p);
  if (name) {
    std::strncpy(p.name, name, 31);
    p.name[31] = '\0';
  }
  p.in_use = true;
  p.overhead = sizeof(BsmPool);
}

void init_static_pools() {
  init_pool(g_static_pools[0], "BSM default pool");
  init_pool(g_static_pools[1], "BSM undo pool");
  g_pools = g_static_pools;
  g_pool_count = 2;
}

bool valid_pool(int32_t pool) { return pool >= 0 && pool < g_pool_count && g_pools[pool].in_use; }

void raise_totals() {
  if (g_in_use > g_max_in_use) g_max_in_use = g_in_use;
  if (g_in_use > g_watermark) g_watermark = g_in_use;
}

// Index of the last entry whose start is not above the address, or -1.
int32_t search(const void* address) {
  const char* a = static_cast<const char*>(address);
  // With starts 100, 200, 300 and address 250, mid 1 is accepted (200), mid 2 is rejected (300),
  // and the answer is 1. The address may still lie past the end of that block, which locate
  // checks.
  int32_t lo = 0, hi = g_block_count - 1, found = -1;
  while (lo <= hi) {
    int32_t mid = lo + (hi - lo) / 2;
    if (g_blocks[mid].start <= a) {
      found = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return found;
}

int32_t locate(const void* address) {
  // An address at or beyond the highest end is turned away without a search. Ends are exclusive,
  // so the byte at `end` belongs to no block.
  if (g_block_count == 0 || static_cast<const char*>(address) >= g_last_end) return -1;
  int32_t i = search(address);
  if (i < 0 || static_cast<const char*>(address) >= g_blocks[i].end) return -1;
  return i;
}

bool grow_block_table() {
  // The table grows by one allocation unit at a time. With 48-byte entries and a unit of 4096
  // bytes, the room goes from 85 to 170 entries.
  size_t bytes = g_block_table_bytes + g_granularity;
  int32_t st = 0;
  auto* fresh = static_cast<BsmBlockEntry*>(BSM_os_alloc(bytes, &st));
  if (fresh == nullptr) return false;
  if (g_blocks != nullptr) {
    std::memcpy(fresh, g_blocks, sizeof(BsmBlockEntry) * static_cast<size_t>(g_block_count));
    // Must come before g_block_table_bytes changes, since the old table is given back with its old
    // size.
    BSM_os_free(g_blocks, g_block_table_bytes);
  }
  g_overhead += bytes - g_block_table_bytes;
  g_blocks = fresh;
  g_block_table_bytes = bytes;
  g_block_room = static_cast<int32_t>(bytes / sizeof(BsmBlockEntry));
  return true;
}

void release_entry(int32_t i) {
  // A copy, because the memmove below overwrites the slot while the pool number is still needed
  // for the monitor.
  BsmBlockEntry e = g_blocks[i];
  BsmPool& p = g_pools[e.pool];
  ++g_n_frees;
  g_in_use -= e.size;
  ++p.n_frees;
  --p.n_blocks;
  p.n_bytes -= e.size;
  p.overhead -= sizeof(BsmBlockEntry);
  if (e.backup != nullptr && g_release != nullptr) g_release(e.backup, e.size);
  BSM_os_free(e.start, e.size);
  // Closes the gap so that the table stays dense and sorted; for the last entry nothing is moved.
  std::memmove(&g_blocks[i], &g_blocks[i + 1],
               sizeof(BsmBlockEntry) * static_cast<size_t>(g_block_count - i - 1));
  --g_block_count;
  g_last_end = g_block_count ? g_blocks[g_block_count - 1].end : nullptr;
  // Called last, so the monitor sees the table and the counters already up to date.
  if (g_monitor) g_monitor(e.pool);
}

}  // namespace

void BSM_init_module() {
  if (g_started) return;
  g_started = true;
  init_static_pools();
  // Base 0 lets the variable be decimal, octal or hexadecimal: 1048576 and 0x100000 give the same
  // limit.
  if (const char* v = std::getenv("BSM_PSEUDO_VM_LIMIT")) g_limit = std::strtoul(v, nullptr, 0);
  g_page = static_cast<size_t>(MACH_ask_page_size());
  g_granularity = static_cast<size_t>(MACH_ask_allocation_size());
}

// Blocks go first, since release_entry needs both tables, and from the end, so that no entries
// have to be moved. The held block goes last because the frees before it may have put one there.
void BSM_exit_module() {
  while (g_block_count > 0) release_entry(g_block_count - 1);
  if (g_blocks) BSM_os_free(g_blocks, g_block_table_bytes);
  if (g_pools != g_static_pools)
    BSM_os_free(g_pools, sizeof(BsmPool) * static_cast<size_t>(g_pool_count));
  if (g_cache) {
    munmap(g_cache, g_cache_size);
    g_cache = nullptr;
  }
  g_blocks = nullptr;
  g_block_count = g_block_room = 0;
  g_block_table_bytes = 0;
  g_last_end = nullptr;
  g_n_allocs = g_n_frees = g_in_use = g_overhead = g_max_in_use = g_watermark = 0;
  init_static_pools();
}

size_t BSM_ask_limit() { return g_limit; }

void* BSM_os_alloc(size_t size, int32_t* status) {
  if (status) *status = 0;
  // Overhead counts against the limit too: with a limit of 1000000, 4096 of overhead and 900000 in
  // use, a request for 100000 is refused.
  if (g_limit != 0 && g_limit < g_overhead + g_in_use + size) {
    if (status) *status = BSM_NO_MEMORY;
    return nullptr;
  }
  // Only an exact size match is reused. Such memory still has its old contents, while a new
  // mapping is zero-filled, so callers must not count on zeros.
  if (g_cache != nullptr && g_cache_size == size) {
    void* p = g_cache;
    g_cache = nullptr;
    return p;
  }
  if (g_cache != nullptr) {
    munmap(g_cache, g_cache_size);
    g_cache = nullptr;
  }
  void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) {
    if (status) *status = BSM_NO_MEMORY;
    return nullptr;
  }
  return p;
}

int32_t BSM_os_free(void* start, size_t size) {
  int32_t st = 0;
  if (g_cache != nullptr) {
    if (munmap(g_cache, g_cache_size) != 0) st = BSM_RELEASE_FAILED;
    g_cache = nullptr;
  }
  // Blocks up to and including one megabyte are held for the next request of that size; larger
  // ones go back to the system at once. Holding replaces the earlier held block, so there is at
  // most one.
  if (size > BSM_MEGABYTE) {
    if (munmap(start, size) != 0) st = BSM_RELEASE_FAILED;
  } else {
    g_cache = start;
    g_cache_size = size;
  }
  return st;
}

int32_t BSM_create_pool(const char* name) {
  BSM_init_module();
  int32_t i = 0;
  while (i < g_pool_count && g_pools[i].in_use) ++i;
  if (i == g_pool_count) {
    // The static table is replaced by one allocation unit of records; each later
    // enlargement adds as many records again.
    size_t unit_records = g_granularity / sizeof(BsmPool);
    size_t old_bytes = g_pools == g_static_pools ? 0 : sizeof(BsmPool) * static_cast<size_t>(g_pool_count);
    // With 96-byte records and a unit of 4096 bytes, the table first becomes 42 records, then 84.
    size_t count = g_pools == g_static_pools ? unit_records : static_cast<size_t>(g_pool_count) + unit_records;
    size_t bytes = sizeof(BsmPool) * count;
    int32_t st = 0;
    auto* fresh = static_cast<BsmPool*>(BSM_os_alloc(bytes, &st));
    if (fresh == nullptr) return -1;
    // Zeroed records read as not in use, so the new tail is free and index i, the old count, is
    // its first record.
    std::memset(fresh, 0, bytes);
    std::memcpy(fresh, g_pools, sizeof(BsmPool) * static_cast<size_t>(g_pool_count));
    if (old_bytes) BSM_os_free(g_pools, old_bytes);
    g_overhead += bytes - old_bytes;
    g_pools = fresh;
    g_pool_count = static_cast<int32_t>(count);
  }
  init_pool(g_pools[i], name);
  return i;
}

int32_t BSM_free_pool(int32_t pool, bool unuse) {
  if (pool == BSM_DEFAULT_POOL || pool == BSM_UNDO_POOL || !valid_pool(pool)) return BSM_BAD_POOL;
  // Runs downwards because release_entry shifts the later entries down by one; those have already
  // been examined.
  for (int32_t i = g_block_count - 1; i >= 0; --i)
    if (g_blocks[i].pool == pool) release_entry(i);
  // Without `unuse` the pool is only emptied and its number stays valid.
  if (unuse) g_pools[pool].in_use = false;
  return 0;
}

void* BSM_pool_alloc(int32_t pool, size_t size, int32_t* status) {
  if (status) *status = 0;
  if (!valid_pool(pool)) {
    if (status) *status = BSM_BAD_POOL;
    return nullptr;
  }
  // Room in the table is secured before the block is taken, so a block once obtained can always be
  // recorded.
  if (g_block_count == g_block_room && !grow_block_table()) {
    if (status) *status = BSM_NO_MEMORY;
    return nullptr;
  }
  int32_t st = 0;
  char* p = static_cast<char*>(BSM_os_alloc(size, &st));
  if (p == nullptr) {
    if (status) *status = st ? st : BSM_NO_MEMORY;
    return nullptr;
  }
  // With starts 100 and 300 and a new block at 200, search answers 0, so the block goes to index 1
  // and 300 moves to 2.
  int32_t at = search(p) + 1;
  std::memmove(&g_blocks[at + 1], &g_blocks[at],
               sizeof(BsmBlockEntry) * static_cast<size_t>(g_block_count - at));
  g_blocks[at] = BsmBlockEntry{p, p + size, nullptr, 0, size, pool};
  ++g_block_count;
  g_last_end = g_blocks[g_block_count - 1].end;
  ++g_n_allocs;
  g_in_use += size;
  raise_totals();
  BsmPool& pr = g_pools[pool];
  ++pr.n_allocs;
  if (++pr.n_blocks > pr.max_blocks) pr.max_blocks = pr.n_blocks;
  pr.n_bytes += size;
  if (pr.n_bytes > pr.max_bytes) pr.max_bytes = pr.n_bytes;
  pr.overhead += sizeof(BsmBlockEntry);
  if (pr.backable && g_backup != nullptr) {
    void* b = g_backup(p, size);
    if (b == nullptr) {
      // Takes the new block out again with its counts; its backup is still null, so the release
      // function is not called.
      release_entry(at);
      if (status) *status = BSM_NO_MEMORY;
      return nullptr;
    }
    g_blocks[at].backup = b;
  }
  if (g_monitor) g_monitor(pool);
  return p;
}

void* BSM_pool_alloc_block(int32_t pool, size_t size, size_t* size_out, int32_t* status) {
  // Rounds up to whole megabytes: 1048576 stays, 1048577 becomes 2097152, and 0 is treated as one
  // megabyte.
  size_t n = size == 0 ? BSM_MEGABYTE : (size + BSM_MEGABYTE - 1) / BSM_MEGABYTE * BSM_MEGABYTE;
  void* p = BSM_pool_alloc(pool, n, status);
  if (size_out) *size_out = p ? n : 0;
  return p;
}

void* BSM_alloc(size_t size, int32_t* status) { return BSM_pool_alloc(BSM_DEFAULT_POOL, size, status); }
void* BSM_alloc_block(size_t size, size_t* size_out, int32_t* status) {
  return BSM_pool_alloc_block(BSM_DEFAULT_POOL, size, size_out, status);
}

int32_t BSM_free(void* start) {
  int32_t i = locate(start);
  // Only the exact start of a block is accepted; an address inside one is reported as no such
  // block.
  if (i < 0 || g_blocks[i].start != start) return BSM_NO_SUCH_BLOCK;
  release_entry(i);
  return 0;
}

const char* BSM_ask_pool_name(int32_t pool) { return valid_pool(pool) ? g_pools[pool].name : nullptr; }

// A negative pool starts the walk at 0; -2 marks its end.
int32_t BSM_next_pool(int32_t pool) {
  for (int32_t i = pool < 0 ? 0 : pool + 1; i < g_pool_count; ++i)
    if (g_pools[i].in_use) return i;
  return -2;
}

// The entry index, -1 when nothing is found, holds only until a block is added or freed.
int32_t BSM_pool_locate(const void* address, int32_t* entry) {
  int32_t i = locate(address);
  if (entry) *entry = i;
  return i < 0 ? -1 : g_blocks[i].pool;
}

void BSM_pool_init_iterator(int32_t pool, BsmIterator* it) {
  it->pool = pool;
  it->index = 0;
}

bool BSM_pool_next_iterator(BsmIterator* it, void** start, size_t* size) {
  while (it->index < g_block_count) {
    // The index moves past the entry before it is returned, so the next call resumes behind it.
    // Adding or freeing blocks during a walk shifts entries under the index.
    const BsmBlockEntry& e = g_blocks[it->index++];
    if (e.pool == it->pool) {
      if (start) *start = e.start;
      if (size) *size = e.size;
      return true;
    }
  }
  return false;
}

int32_t BSM_ask_pool_statistics(int32_t pool, size_t* n_allocs, size_t* n_frees, size_t* n_bytes,
                                size_t* max_bytes, size_t* n_blocks, size_t* max_blocks,
                                size_t* overhead) {
  if (!valid_pool(pool)) return BSM_BAD_POOL;
  const BsmPool& p = g_pools[pool];
  if (n_allocs) *n_allocs = p.n_allocs;
  if (n_frees) *n_frees = p.n_frees;
  if (n_bytes) *n_bytes = p.n_bytes;
  if (max_bytes) *max_bytes = p.max_bytes;
  if (n_blocks) *n_blocks = p.n_blocks;
  if (max_blocks) *max_blocks = p.max_blocks;
  if (overhead) *overhead = p.overhead;
  return 0;
}

void BSM_ask_statistics(size_t* n_allocs, size_t* n_frees, size_t* in_use, size_t* overhead,
                        size_t* max_in_use, size_t* watermark) {
  if (n_allocs) *n_allocs = g_n_allocs;
  if (n_frees) *n_frees = g_n_frees;
  if (in_use) *in_use = g_in_use;
  if (overhead) *overhead = g_overhead;
  if (max_in_use) *max_in_use = g_max_in_use;
  if (watermark) *watermark = g_watermark;
}

bool BSM_is_pool_backable(int32_t pool) {
  if (pool == BSM_DEFAULT_POOL || pool == BSM_UNDO_POOL || !valid_pool(pool)) return false;
  return g_pools[pool].backable;
}

int32_t BSM_set_pool_backable(int32_t pool) {
  if (pool == BSM_DEFAULT_POOL || pool == BSM_UNDO_POOL || !valid_pool(pool) ||
      std::strcmp(g_pools[pool].name, "SM system persistent area") == 0)
    return BSM_BAD_POOL;
  // Both functions are required: a backup made by one is given back by the other.
  if (g_backup == nullptr || g_release == nullptr) return BSM_NO_UNDO_FUNCTIONS;
  for (int32_t i = 0; i < g_block_count; ++i) {
    BsmBlockEntry& e = g_blocks[i];
    if (e.pool != pool || e.backup != nullptr) continue;
    e.backup = g_backup(e.start, e.size);
    // The pool stays not backable, but backups already made are kept; a repeated call skips those
    // blocks and goes on with the rest.
    if (e.backup == nullptr) return BSM_NO_MEMORY;
  }
  g_pools[pool].backable = true;
  return 0;
}

bool BSM_valid_address(const void* address) { return locate(address) >= 0; }

const BsmBlockEntry* BSM__pool_locate_block_p(const void* address) {
  int32_t i = locate(address);
  return i < 0 ? nullptr : &g_blocks[i];
}

void BSM__register_undo_functions(BsmBackupFn backup, BsmReleaseFn release) {
  g_backup = backup;
  g_release = release;
}

int32_t BSM__for_all_blocks(BsmBlockFn fn, void* user) {
  // The function receives pointers into the table itself, so it must not add or free blocks during
  // the walk.
  for (int32_t i = 0; i < g_block_count; ++i) fn(&g_blocks[i], user);
  return g_block_count;
}

int32_t BSM_ask_block_user_ptr(int32_t entry) {
  return entry >= 0 && entry < g_block_count ? g_blocks[entry].user_value : 0;
}

void BSM_set_block_user_ptr(int32_t entry, int32_t value) {
  if (entry >= 0 && entry < g_block_count) g_blocks[entry].user_value = value;
}

// Returns the previous monitor so that the caller can restore it.
BsmMonitorFn BSM_register_monitor(BsmMonitorFn fn) {
  BsmMonitorFn old = g_monitor;
  g_monitor = fn;
  return old;
}

size_t BSM_reset_watermark() {
  size_t w = g_watermark;
  // Restarts from the current use rather than zero, since raise_totals runs only when a block is
  // added.
  g_watermark = g_in_use;
  return w;
}

void BSM_custom_print_statistics(FILE* stream, BsmPrintFn print) {
  print(stream, "Basic Storage Manager statistics\n");
  print(stream, "%s\n", "================================");
  print(stream, "bytes in use: %lu (max %lu), ", static_cast<unsigned long>(g_in_use),
        static_cast<unsigned long>(g_max_in_use));
  print(stream, "n_allocs: %lu, ", static_cast<unsigned long>(g_n_allocs));
  print(stream, "n_frees: %lu, ", static_cast<unsigned long>(g_n_frees));
  print(stream, "overhead: %lu\n\n", static_cast<unsigned long>(g_overhead));
  for (int32_t i = 0; i < g_pool_count; ++i) {
    const BsmPool& p = g_pools[i];
    if (!p.in_use) continue;
    print(stream, "Pool %s, id %d\n", p.name, i);
    print(stream, "%s\n", "============================");
    print(stream, "n_allocs: %lu, ", static_cast<unsigned long>(p.n_allocs));
    print(stream, "n_frees: %lu, ", static_cast<unsigned long>(p.n_frees));
    print(stream, "n_bytes: %lu (max %lu), ", static_cast<unsigned long>(p.n_bytes),
          static_cast<unsigned long>(p.max_bytes));
    print(stream, "n_blocks: %lu (max %lu), ", static_cast<unsigned long>(p.n_blocks),
          static_cast<unsigned long>(p.max_blocks));
    print(stream, "overhead: %lu\n\n", static_cast<unsigned long>(p.overhead));
  }
}

uint32_t MACH_hash_address_unbounded(const void* address) {
  // Dividing by 8 drops the low three bits, so 0x1000 and 0x1007 hash alike.
  uint64_t a = reinterpret_cast<uintptr_t>(address) / 8;
  return static_cast<uint32_t>(a * 0x9E3779B7ull);
}

uint32_t MACH_hash_address(const void* address, uint32_t n) {
  return n == 0 ? 0 : MACH_hash_address_unbounded(address) % n;
}

bool MACH_is_address_on_stack(const void* address) {
  // The address of a local stands for the current end of the stack.
  volatile char here = 0;
  const char* now = const_cast<const char*>(&here);
  const char* base = static_cast<const char*>(MACH__stack_base);
  const char* a = static_cast<const char*>(address);
  if (base == nullptr) return false;
  // Covers stacks growing either way from the base.
  return now <= base ? (a >= now && a <= base) : (a >= base && a <= now);
}

bool MACH_test_alignment(const void* address, size_t alignment) {
  // The mask works only for a power of two: for 16 it is 15, and 0x1008 leaves 8, so the test
  // fails.
  return alignment != 0 && (reinterpret_cast<uintptr_t>(address) & (alignment - 1)) == 0;
}
