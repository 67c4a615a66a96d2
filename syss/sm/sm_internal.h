// Block layout and area descriptors shared by the storage manager's files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "syss/sm/sm.h"

namespace sm_detail {

// Every block is framed by 32-bit tag words: the two words before the payload are the
// trailer of the preceding block and the block's own size word (the requested size
// negated for a block in use, the payload room for a free block); the trailer is the
// word at payload + span - 8. A free block keeps its two list links in its payload, and a
// transient block its two chain links in the last bytes of its room, so on this host
// (8-byte pointers) the smallest payload room is 16 bytes and the transient area's
// per-block extra is 16.
constexpr int32_t kPointerPair = static_cast<int32_t>(2 * sizeof(void*));
constexpr int32_t kMinRoom = kPointerPair;
constexpr int32_t kMinSpan = kMinRoom + 8;
constexpr int32_t kTransientExtra = kPointerPair;
constexpr int32_t kTrailerBase = 345678;
constexpr int32_t kSentinel = -234567;
constexpr int32_t kLists = 34;         // 0 unused, 1..32 exact sizes 8k, 33 the large list
constexpr int32_t kLargeList = 33;
constexpr int32_t kExactLimit = 264;   // rooms below this go to the exact lists

struct FreeLink {
  FreeLink* next;
  FreeLink* prev;
};

struct ChainLink {
  char* newer;
  char* older;
};

struct Area {
  FreeLink* heads;  // kLists heads
  int32_t max_in_use, in_use, with_overhead, n_allocs, n_frees, n_whole_free_chunks;
  int32_t pool;
  int32_t extra;
  int32_t index;
  int32_t initial_growth, growth;
  bool in_use_flag, transient_links, general_free;
};

inline int32_t span_of(int32_t n) {
  int32_t s = (n + 15) & ~7;
  return s < kMinSpan ? kMinSpan : s;
}
inline int32_t get_word(const char* p) {
  int32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
inline void set_word(char* p, int32_t v) { std::memcpy(p, &v, 4); }
inline int32_t size_word(const char* block) { return get_word(block - 4); }
inline int32_t prev_tag(const char* block) { return get_word(block - 8); }

extern Area* g_areas;
extern int32_t g_area_count;
extern bool g_started;

inline bool area_valid(int32_t a) { return a >= 0 && a < g_area_count && g_areas[a].in_use_flag; }

}  // namespace sm_detail
