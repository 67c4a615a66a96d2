// Storage manager: areas, the boundary-tag allocator over the base storage manager's
// chunks, the transient chain and its marks, and the suite's error routine.
#include "syss/sm/sm.h"

#include <cstdlib>
#include <cstring>

#include "syss/bsm/bsm.h"
#include "syss/error/decode.h"
#include "syss/error/error.h"
#include "syss/mach/mach.h"
#include "syss/no/text.h"
#include "syss/sm/sm_internal.h"

namespace sm_detail {
// Points at the two built-in entries until SM_create_area runs out of slots and moves the table to
// a larger BSM block, so a reference to an Area must not be kept across that call.
Area* g_areas = nullptr;
// Counts the slots of the table, not the live areas: a slot may be vacant, which its in_use_flag
// tells.
int32_t g_area_count = 0;
bool g_started = false;
}  // namespace sm_detail

using namespace sm_detail;

namespace {

// Handed to ERROR_decode_in_table by SM_init_module without a row count, so the row with code 0
// has to stay last as the end mark.
const ErrorTextPair kSmTexts[] = {
    {901, "Invalid address found in Storage Manager"},
    {902, "Bad size for allocation request in Storage Manager"},
    {903, "Out of memory in Storage Manager"},
    {904, "Attempt to free already free memory in Storage Manager"},
    {905, "Invalid Storage Manager mark identifier specified"},
    {906, "Invalid trailer found in Storage Manager block"},
    {907, "Storage Manager overwritten"},
    {908, "Storage Manager operation attempted on free block"},
    {909, "Bad type passed to Storage Manager"},
    {910, "Operation attempted on persistant Storage Manager block"},
    {911, "Operation attempted on transient Storage Manager block"},
    {912, "Bad state passed to Storage Manager"},
    {913, "Unexpected zero size Storage Manager block found"},
    {914, "Storage Manager corrupted"},
    {918, "Found more persistent Storage Manager blocks than expected"},
    {917, "Found more transient Storage Manager blocks than expected"},
    {919, "Storage Manager free chain corrupt"},
    {920, "Invalid storage area identifier"},
    {921, "Operation invalid on system storage area"},
    {922, "Memory block not allocated in correct area"},
    {923, "Invalid Storage Manager option specified"},
    {924, "Internal Storage Manager assertion failure"},
    {925, "SM_free disabled on this area"},
    {926, "SM_free_in_area called with inconsistent arguments"},
    {0, nullptr},
};

Area g_system_areas[2];
// The heads lie outside the Area records because free blocks point back at them: when
// SM_create_area copies the table elsewhere, the addresses of the heads, and with them the
// circular lists, stay valid.
FreeLink g_system_heads[2][kLists];
// Stays set once pool creation has failed, so later calls report the failure instead of trying the
// start-up again.
bool g_start_failed = false;
bool g_module_done = false;
bool g_reported_oom = false;
SmErrorRoutine g_routine = nullptr;
bool g_options[3] = {false, false, false};
bool g_check_on_free = true;
char* g_newest = nullptr;  // newest block of the transient chain

// Marks: a transient block holding its number and the links of the mark list.
struct MarkRecord {
  int32_t number;
  MarkRecord* older;
  MarkRecord* newer;
};
MarkRecord* g_newest_mark = nullptr;
// Raised before it is used, so the first mark is 1 and SM_set_mark can return 0 for failure. It is
// not reset when marks are freed, so an old number does not come to name a newer mark.
int32_t g_mark_counter = 0;

// Free-list heads of created areas, cut from 16 KB blocks of the default pool.
char* g_head_store = nullptr;
// Bytes still uncut in the current block. A rest too small for one more set of heads is given up
// when the next block is fetched; heads once cut stay with their area slot for reuse.
size_t g_head_store_left = 0;

// The routine may return, so callers leave with their own failure value straight after a report.
// Without a routine just the two start-up errors are printed, and other errors show only in that
// return value.
void report(int32_t error, const void* block, int32_t number) {
  if (g_routine != nullptr) {
    g_routine(error, block, number);
    return;
  }
  if (error == SM_NOT_INITIALISED) std::fprintf(stderr, "ERROR: Storage Manager called when not initialised\n");
  else if (error == SM_INIT_FAILURE) std::fprintf(stderr, "ERROR: Storage Manager initialisation failed\n");
}

// An empty list is a head that points to itself both ways. That way a block can be linked or
// unlinked without a test for the first or last place, and "empty" is simply head.next == head.
void init_heads(FreeLink* heads) {
  for (int32_t k = 0; k < kLists; ++k) heads[k].next = heads[k].prev = &heads[k];
}

// Also used when a vacated slot is taken again, so it must reset the lists as well as the
// counters. A growth of 0 makes grow leave the chunk size to the pool; extra is the number of
// bytes added to each request for the chain links.
void init_area(Area& a, FreeLink* heads, int32_t index, int32_t extra, bool links, int32_t growth,
               int32_t pool) {
  a.heads = heads;
  init_heads(heads);
  a.max_in_use = a.in_use = a.with_overhead = a.n_allocs = a.n_frees = a.n_whole_free_chunks = 0;
  a.pool = pool;
  a.extra = extra;
  a.index = index;
  a.initial_growth = a.growth = growth;
  a.in_use_flag = true;
  a.transient_links = links;
  a.general_free = true;
}

// Gives a printable text even for a bad area or an unnamed pool, because the result goes straight
// into %s in the error messages.
const char* area_name(int32_t area) {
  if (!area_valid(area)) return "** Unknown name **";
  const char* n = BSM_ask_pool_name(g_areas[area].pool);
  return n && *n ? n : "** Unknown name **";
}

// Needs no area or list number: the neighbours are either other free blocks or the head itself.
// The links lie in the payload, so this must run before the block is handed out or overwritten.
void list_remove(char* block) {
  auto* l = reinterpret_cast<FreeLink*>(block);
  l->prev->next = l->next;
  l->next->prev = l->prev;
}

void list_push_front(FreeLink* head, char* block) {
  auto* l = reinterpret_cast<FreeLink*>(block);
  l->next = head->next;
  l->prev = head;
  head->next->prev = l;
  head->next = l;
}

// Puts a free block (size word and trailer already written) into its list.
void list_insert(Area& a, char* block, int32_t room) {
  // Each small list holds one exact room, list k the rooms of 8 * k bytes: a room of 40 goes to
  // list 5. allocate relies on this and takes the first entry without looking at its size.
  if (room < kExactLimit) {
    list_push_front(&a.heads[room / 8], block);
    return;
  }
  FreeLink* head = &a.heads[kLargeList];
  // Only the first entry is compared, so the large list is not sorted. With 4000 in the list, 3000
  // goes in front; then 9000 goes second, giving 3000, 9000, 4000. Small blocks thus tend to be
  // met first and large ones are spared.
  if (head->next == head || size_word(reinterpret_cast<char*>(head->next)) >= room) {
    list_push_front(head, block);
  } else {
    list_push_front(head->next, block);  // second place: the smaller stays first
  }
}

// Makes [block, block + span) one free block and puts it into its list.
void make_free(Area& a, char* block, int32_t span) {
  // A span counts the 4-byte size word before the payload and the 4-byte trailer after it. A span
  // of 64 gives a room of 56, written at block - 4 and again at block + 56. The second copy lets
  // release find the start of this block from the block behind it.
  int32_t room = span - 8;
  set_word(block - 4, room);
  set_word(block + room, room);
  list_insert(a, block, room);
}

// The links are the last kTransientExtra bytes before the trailer, and their place is worked out
// from the size word. It must be called while the block is marked in use, and a change of the size
// word moves the place where the links are looked for.
ChainLink* chain_of(char* block) {
  int32_t n = -size_word(block);
  int32_t room = span_of(n) - 8;
  return reinterpret_cast<ChainLink*>(block + room - kTransientExtra);
}

// Repairs the neighbours and g_newest but leaves the block's own links as they were. A caller that
// keeps the block has to link it in again.
void chain_unlink(char* block) {
  ChainLink* c = chain_of(block);
  if (c->newer) chain_of(c->newer)->older = c->older;
  else g_newest = c->older;
  if (c->older) chain_of(c->older)->newer = c->newer;
}

// Links a block just newer than `after` (nullptr: as the oldest).
void chain_link_after(char* block, char* after) {
  // The block must be out of the chain already. Its own two links are set first, from the state
  // before the insertion; then the neighbours are turned to it.
  ChainLink* c = chain_of(block);
  c->older = after;
  c->newer = after ? chain_of(after)->newer : nullptr;
  if (after == nullptr) {
    // oldest: find the current oldest
    char* oldest = g_newest;
    while (oldest && chain_of(oldest)->older) oldest = chain_of(oldest)->older;
    // With an empty chain this is nullptr, and the block becomes the newest as well as the oldest.
    c->newer = oldest;
  }
  if (c->newer) chain_of(c->newer)->older = block;
  else g_newest = block;
  if (after) chain_of(after)->newer = block;
}

// New blocks enter at the newest end, which keeps the chain in order of age; SM_free_to_mark
// depends on that order to know what was allocated after a mark.
void chain_link_newest(char* block) {
  ChainLink* c = chain_of(block);
  c->newer = nullptr;
  c->older = g_newest;
  if (g_newest) chain_of(g_newest)->newer = block;
  g_newest = block;
}

bool start_if_needed() {
  if (g_started) return true;
  if (g_start_failed) {
    report(SM_INIT_FAILURE, nullptr, 0);
    return false;
  }
  // Allocation before the start-up: the module starts itself without an error routine;
  // SM_init_module installs the suite's routine later.
  SM_init(nullptr);
  if (!g_started) report(SM_NOT_INITIALISED, nullptr, 0);
  return g_started;
}

bool grow(Area& a, int32_t span) {
  // The chunk loses 16 bytes to sentinels and tags, so its room is at least span - 8 + kMinSpan.
  // That is the needed room plus a rest large enough to split off, so the search after a
  // successful grow finds a block that fits.
  size_t need = static_cast<size_t>(span) + 8 + kMinSpan;  // room for the block and a split
  int32_t st = 0;
  char* chunk;
  size_t size;
  if (a.growth == 0) {
    chunk = static_cast<char*>(BSM_pool_alloc_block(a.pool, need, &size, &st));
  } else {
    size_t pool_bytes = 0;
    BSM_ask_pool_statistics(a.pool, nullptr, nullptr, &pool_bytes, nullptr, nullptr, nullptr, nullptr);
    // The step doubles at most once per call, and only while the pool holds more than 16 steps:
    // with a growth of 8192 that is above 131072 bytes. Small areas stay small, and busy ones ask
    // the pool less often.
    if (a.growth < static_cast<int32_t>(BSM_MEGABYTE) &&
        16 * static_cast<size_t>(a.growth) < pool_bytes)
      a.growth *= 2;
    size_t g = static_cast<size_t>(a.growth);
    // Rounds up to whole growth steps: a need of 10000 with a growth of 8192 gives 16384.
    size = (need + g - 1) / g * g;
    chunk = static_cast<char*>(BSM_pool_alloc(a.pool, size, &st));
  }
  // Size words are signed 32-bit numbers, so a chunk whose size does not fit them cannot be
  // described and goes back to the pool.
  if (chunk == nullptr || size > 0x7ffffff0u) {
    if (chunk) BSM_free(chunk);
    return false;
  }
  int32_t csize = static_cast<int32_t>(size);
  // The first sentinel stands where the trailer of a block before would be, the last one where the
  // size word of a block after would be. The join tests in release look for positive tags, so a
  // sentinel must not be positive or blocks would be joined past the chunk.
  set_word(chunk, kSentinel);
  set_word(chunk + csize - 4, kSentinel);
  char* block = chunk + 8;
  int32_t room = csize - 16;
  set_word(block - 4, room);
  set_word(block + room, room);
  // Put on the large list directly, not through list_insert, because allocate looks only there
  // after a grow.
  list_push_front(&a.heads[kLargeList], block);
  return true;
}

// First looks for an exact room among the first 25 entries, which keeps that search short, then
// takes the first block that fits. A block slightly larger than r is passed over: the surplus
// could not form a free block, and the span of a block in use follows from its size word alone, so
// the surplus could not be recorded.
char* search_large(Area& a, int32_t r, bool exact_first) {
  FreeLink* head = &a.heads[kLargeList];
  if (exact_first) {
    int n = 0;
    for (FreeLink* l = head->next; l != head && n < 25; l = l->next, ++n)
      if (size_word(reinterpret_cast<char*>(l)) == r) return reinterpret_cast<char*>(l);
  }
  for (FreeLink* l = head->next; l != head; l = l->next) {
    int32_t b = size_word(reinterpret_cast<char*>(l));
    if (b == r || b >= r + kMinSpan) return reinterpret_cast<char*>(l);
  }
  return nullptr;
}

// Allocation of n bytes (the area's extra included) in area index ai; user_n is the size
// the caller asked for (for the messages).
char* allocate(int32_t ai, int32_t n, int32_t user_n) {
  if (n == 0) return nullptr;
  if (n < 0) {
    report(SM_BAD_SIZE, nullptr, user_n);
    return nullptr;
  }
  if (!start_if_needed()) return nullptr;
  // Taken after the start-up check, because g_areas is nullptr until SM_init has run.
  Area& a = g_areas[ai];
  int32_t s = span_of(n);
  int32_t r = s - 8;
  int32_t k = r / 8;
  char* block = nullptr;
  // An exact fit from the small lists needs no split. List k holds rooms of exactly 8 * k bytes,
  // so the first entry will do.
  if (k <= 32 && a.heads[k].next != &a.heads[k]) block = reinterpret_cast<char*>(a.heads[k].next);
  if (block == nullptr) {
    // Lists whose blocks would leave a rest too small for a free block are passed over.
    for (int32_t j = k + kMinSpan / 8; j <= 32 && block == nullptr; ++j)
      if (a.heads[j].next != &a.heads[j]) block = reinterpret_cast<char*>(a.heads[j].next);
  }
  if (block == nullptr) block = search_large(a, r, true);
  if (block == nullptr) {
    if (grow(a, s)) block = search_large(a, r, false);
    if (block == nullptr) {
      report(SM_OUT_OF_MEMORY, nullptr, user_n);
      return nullptr;
    }
  }
  list_remove(block);
  int32_t b = size_word(block);
  // What remains behind the new block becomes a free block of its own. With s = 48 and r = 40, a
  // free room of 104 leaves a span of 104 - 48 + 8 = 64 at block + 48, so that 48 + 64 again makes
  // up the old span of 112.
  if (b > r) make_free(a, block + s, b - s + 8);
  // A negative size word marks the block as in use and keeps n unrounded, which is how SM_length
  // can give back the exact size. The trailer carries the area index, so a free needs nothing but
  // the address. In the transient area the caller must still link the block into the chain.
  set_word(block - 4, -n);
  set_word(block + s - 8, -(kTrailerBase + ai));
  ++a.n_allocs;
  // in_use counts the bytes callers asked for, with_overhead the whole spans with tags, links and
  // rounding.
  a.in_use += n - a.extra;
  if (a.in_use > a.max_in_use) a.max_in_use = a.in_use;
  a.with_overhead += s;
  return block;
}

// The area of a block in use by its trailer, or -1 (reported).
int32_t area_of(const char* block, bool report_free) {
  // Looks at the sign first: the trailer of a free block holds its room, not an area. Callers
  // check inside_pool before this, since a wrong size word would send the trailer read to a
  // foreign address.
  int32_t sw = size_word(block);
  if (sw >= 0) {
    if (report_free) report(sw == 0 ? SM_ZERO_SIZE : SM_FREE_BLOCK, block, 0);
    return -1;
  }
  int32_t trailer = get_word(block + span_of(-sw) - 8);
  // Undoes the -(kTrailerBase + ai) written by allocate. An overwritten trailer normally gives an
  // index that area_valid refuses, which is how writing past the end of a block is noticed.
  int32_t ai = -(trailer + kTrailerBase);
  if (!area_valid(ai)) {
    report(SM_BAD_TRAILER, block, trailer);
    return -1;
  }
  return ai;
}

// A payload address that lies inside a chunk of a live pool block, with its header and
// trailer inside the same chunk.
bool inside_pool(const char* block) {
  // Looks up block - 8 because a payload starts at least 8 bytes into its chunk. The lookup comes
  // before the size word is read, as a wild address may not be readable.
  const BsmBlockEntry* e = BSM__pool_locate_block_p(block - 8);
  if (e == nullptr) return false;
  int32_t sw = size_word(block);
  // The span of a free block is computed in 64 bits, so that a damaged size word near the 32-bit
  // limit does not wrap round and pass the test below.
  int64_t span = sw < 0 ? span_of(-sw) : static_cast<int64_t>(sw) + 8;
  return block + span - 4 <= e->end;
}

// Gives [block, block + span) back to area a: joins free neighbours, returns a whole
// chunk to the pool or lists the free block.
void release(Area& a, int32_t ai, char* block, int32_t span) {
  // The block's own size word says "free" even when it is joined into the block before,
  // so that freeing it again is still seen.
  set_word(block - 4, span - 8);
  char* start = block;
  char* end = block + span;  // payload address of the block after
  // A positive word before the block is the trailer of a free neighbour and gives its room, so its
  // start is pt + 8 bytes back. It leaves its list before the join, since its room, and so its
  // list, changes.
  int32_t pt = prev_tag(start);
  if (pt > 0) {
    char* prev = start - pt - 8;
    list_remove(prev);
    start = prev;
  }
  int32_t nsw = size_word(end);
  if (nsw > 0) {
    list_remove(end);
    end += nsw + 8;
  }
  int32_t joined = static_cast<int32_t>(end - start);
  // Sentinels on both sides mean that the joined block fills its chunk. The start of the chunk, as
  // BSM knows it, is then 8 bytes before the payload.
  if (prev_tag(start) == kSentinel && get_word(end - 4) == kSentinel) {
    char* chunk = start - 8;
    size_t n_blocks = 0;
    BSM_ask_pool_statistics(a.pool, nullptr, nullptr, nullptr, nullptr, &n_blocks, nullptr, nullptr);
    // A whole chunk stays with the area when its pool is backable, and the transient area keeps
    // its last chunk, so that freeing and allocating again does not go to the pool each time.
    bool keep = BSM_is_pool_backable(a.pool) || (ai == SM_TRANSIENT_AREA && n_blocks <= 1);
    if (!keep) {
      BSM_free(chunk);
      return;
    }
    ++a.n_whole_free_chunks;
  }
  // The neighbours are out of their lists by now, so the joined block is entered once, under its
  // full size.
  make_free(a, start, joined);
}

void free_block(int32_t want_area, char* block, bool general) {
  if (block == nullptr) return;
  if (!g_started || !inside_pool(block)) {
    report(SM_INVALID_ADDRESS, block, 0);
    return;
  }
  // A positive size word is the trace release leaves in a freed block, and it gets its own
  // message. Zero goes on to area_of, which reports it as an impossible size.
  int32_t sw = size_word(block);
  if (sw > 0) {
    report(SM_ALREADY_FREE, block, 0);
    return;
  }
  int32_t ai = area_of(block, true);
  if (ai < 0) return;
  Area& a = g_areas[ai];
  // The switch set by SM_enable_general_free stops SM_free only; SM_free_in_area passes general =
  // false and has to name the right area instead.
  if (general && !a.general_free) {
    report(SM_FREE_DISABLED, block, ai);
    return;
  }
  if (!general && ai != want_area) {
    report(SM_INCONSISTENT_FREE, block, want_area);
    return;
  }
  // Must come before release: the place of the links is derived from the in-use size word, which
  // release overwrites.
  if (a.transient_links) chain_unlink(block);
  int32_t n = -sw;
  int32_t s = span_of(n);
  ++a.n_frees;
  a.in_use -= n - a.extra;
  a.with_overhead -= s;
  release(a, ai, block, s);
}

// Resizes a block of area ai to n bytes (extra included).
char* resize(int32_t ai, char* block, int32_t n, int32_t user_n) {
  Area& a = g_areas[ai];
  // The block allocated here is not put into the transient chain, which is why SM_realloc sends a
  // null block to SM_alloc and not to this function.
  if (block == nullptr) return allocate(ai, n, user_n);
  if (user_n == 0) {
    free_block(ai, block, false);
    return nullptr;
  }
  if (user_n < 0) {
    report(SM_BAD_SIZE, block, user_n);
    return nullptr;
  }
  if (!inside_pool(block)) {
    report(SM_INVALID_ADDRESS, block, 0);
    return nullptr;
  }
  int32_t sw = size_word(block);
  if (sw >= 0) {
    report(SM_FREE_BLOCK, block, 0);
    return nullptr;
  }
  int32_t owner = area_of(block, true);
  if (owner < 0) return nullptr;
  if (owner != ai) {
    report(SM_WRONG_AREA, block, ai);
    return nullptr;
  }
  int32_t n0 = -sw;
  int32_t s0 = span_of(n0);
  int32_t s = span_of(n);
  ChainLink links{};
  // Copied out before anything is written, because a new size moves the links to another place and
  // a split may overwrite the old one.
  if (a.transient_links) links = *chain_of(block);
  // The address stays the same, so neighbours in the chain need no change; the saved links are
  // just written at their new place. The area's extra is contained in both n and n0 and cancels
  // out of in_use.
  auto done_in_place = [&](int32_t new_span) {
    set_word(block - 4, -n);
    set_word(block + new_span - 8, -(kTrailerBase + ai));
    a.in_use += n - n0;
    if (a.in_use > a.max_in_use) a.max_in_use = a.in_use;
    a.with_overhead += new_span - s0;
    if (a.transient_links) *chain_of(block) = links;
    return block;
  };
  if (s == s0) return done_in_place(s);
  if (s > s0) {
    char* next = block + s0;
    int32_t nsw = size_word(next);
    if (nsw > 0) {
      int32_t joined = s0 + nsw + 8;
      // The free block behind is used if it fits exactly or leaves a rest that can stand as a free
      // block. With s0 = 48, a free room of 104 and s = 80, joined is 48 + 104 + 8 = 160, and 80
      // bytes are split off again if kMinSpan allows.
      if (joined == s || joined - s >= kMinSpan) {
        list_remove(next);
        if (joined > s) make_free(a, block + s, joined - s);
        return done_in_place(s);
      }
    }
  } else if (s0 - s >= kMinSpan) {
    make_free(a, block + s, s0 - s);
    return done_in_place(s);
  }
  // Everything else moves, even a shrink whose rest would be too small for a free block. If no
  // space is found the old block is untouched and still belongs to the caller.
  char* fresh = allocate(ai, n, user_n);
  if (fresh == nullptr) return nullptr;
  // Copies the smaller of the two payloads without the links at the end, which were saved
  // separately.
  int32_t keep = (n0 < n ? n0 : n) - a.extra;
  std::memcpy(fresh, block, static_cast<size_t>(keep));
  if (a.transient_links) {
    // The new block takes the old one's place in the chain.
    *chain_of(fresh) = links;
    if (links.newer) chain_of(links.newer)->older = fresh;
    else g_newest = fresh;
    if (links.older) chain_of(links.older)->newer = fresh;
    // Free the old block without touching the chain again.
    ++a.n_frees;
    a.in_use -= n0 - a.extra;
    a.with_overhead -= s0;
    // free_block would unlink the old block and thereby take the new one, which now stands between
    // the same neighbours, out of the chain. Hence the counters and the release are done here by
    // hand.
    release(a, ai, block, s0);
  } else {
    free_block(ai, block, false);
  }
  return fresh;
}

// Turns the error number, block and number given to report into a message of the error module. The
// meaning of number depends on the error: a size for 902 and 903, a mark for 905, an area for 920
// to 922.
void sm_suite_error_routine(int32_t error, const void* block, int32_t number) {
  switch (error) {
    case 901: ERROR_raise(__FILE__, __LINE__, error, "Invalid address (&%p) found in integrity check", block); break;
    case 902: ERROR_raise(__FILE__, __LINE__, error, "Bad size (%d) for allocation request", number); break;
    case 903:
      // The statistics are written at the first shortage only. The flag is set before printing, so
      // that a shortage met while printing does not start it again.
      if (!g_reported_oom) {
        g_reported_oom = true;
        FILE* log = ERROR_system_log ? ERROR_system_log : stderr;
        BSM_custom_print_statistics(log, std::fprintf);
        SM_custom_print_statistics(log, std::fprintf);
        std::fflush(log);
      }
      ERROR_raise(__FILE__, __LINE__, error, "Run out of space whilst trying to allocate block of %d bytes", number);
      break;
    case 904: ERROR_raise(__FILE__, __LINE__, error, "Attempt to free already free block at &%p", block); break;
    case 905: ERROR_raise(__FILE__, __LINE__, error, "Invalid mark identifier (%d) specified", number); break;
    case 906: ERROR_raise(__FILE__, __LINE__, error, "Invalid trailer (%d) found in block &%p", number, block); break;
    case 907: ERROR_raise(__FILE__, __LINE__, error, "Block (&%p) overwritten", block); break;
    case 908: ERROR_raise(__FILE__, __LINE__, error, "Operation attempted on free block (&%p)", block); break;
    case 909: ERROR_raise(__FILE__, __LINE__, error, "Bad storage type %d specified", number); break;
    case 910: ERROR_raise(__FILE__, __LINE__, error, "Operation attempted on persistant block (&%p)", block); break;
    case 911: ERROR_raise(__FILE__, __LINE__, error, "Operation attempted on transient block (&%p)", block); break;
    case 912: ERROR_raise(__FILE__, __LINE__, error, "Bad state %d found", number); break;
    case 913: ERROR_raise(__FILE__, __LINE__, error, "Impossible zero size block found (&%p)", block); break;
    case 914: ERROR_raise(__FILE__, __LINE__, error, "Storage manager corrupted sm line %d", number); break;
    case 915: ERROR_raise(__FILE__, __LINE__, error, "Storage manager called when not initialised"); break;
    case 916: ERROR_raise(__FILE__, __LINE__, error, "Storage manager initialisation failure"); break;
    case 917: ERROR_raise(__FILE__, __LINE__, error, "Found %d more transient blocks than expected", number); break;
    case 918: ERROR_raise(__FILE__, __LINE__, error, "Found %d more persistent blocks than expected", number); break;
    case 919: ERROR_raise(__FILE__, __LINE__, error, "SM free chain corrupt sm line %d", number); break;
    case 920: ERROR_raise(__FILE__, __LINE__, error, "Invalid area identifier %d", number); break;
    case 921: ERROR_raise(__FILE__, __LINE__, error, "Can not perform operation on system area (%s %d)", area_name(number), number); break;
    case 922: ERROR_raise(__FILE__, __LINE__, error, "Memory block &%p is not in area %s %d", block, area_name(number), number); break;
    case 923: ERROR_raise(__FILE__, __LINE__, error, "Bad SM option %d specified", number); break;
    case 924: ERROR_raise(__FILE__, __LINE__, error, "SM assertion failure on line %d", number); break;
    case 925: ERROR_raise(__FILE__, __LINE__, error, "Attempt to use SM_free on &%p in area %s %d for which it is disabled", block, area_name(number), number); break;
    case 926: ERROR_raise(__FILE__, __LINE__, error, "SM_free_in_area called for &%p which is not in area %s %d", block, area_name(number), number); break;
    default: ERROR_raise(__FILE__, __LINE__, error, "Unknown error code from SM %d (address &%p in %d)", error, block, number); break;
  }
}

MarkRecord* find_mark(int32_t mark) {
  for (MarkRecord* m = g_newest_mark; m; m = m->older)
    if (m->number == mark) return m;
  return nullptr;
}

void forget_mark(MarkRecord* m) {
  // Takes the record out of the list of marks only. Its memory is a transient block and is freed
  // separately, after this, since the links are read from it.
  if (m->newer) m->newer->older = m->older;
  else g_newest_mark = m->older;
  if (m->older) m->older->newer = m->newer;
}

bool is_mark_block(char* block) {
  for (MarkRecord* m = g_newest_mark; m; m = m->older)
    if (reinterpret_cast<char*>(m) == block) return true;
  return false;
}

// Checks for the attach operations: a transient block in use.
bool transient_in_use(char* block) {
  // The address is checked before the tags, as area_of reads the size word and trailer without a
  // test of its own. The attach calls need the transient area because only its blocks carry chain
  // links.
  if (block == nullptr || !inside_pool(block)) {
    report(SM_INVALID_ADDRESS, block, 0);
    return false;
  }
  int32_t ai = area_of(block, true);
  if (ai < 0) return false;
  if (ai != SM_TRANSIENT_AREA) {
    report(SM_PERSISTENT_BLOCK, block, 0);
    return false;
  }
  return true;
}

}  // namespace

bool SM_init(SmErrorRoutine routine) {
  if (g_started || g_start_failed) return false;
  g_routine = routine;
  MACH_init_module();
  BSM_init_module();
  STKDBG_init_module();
  // Payloads are laid out in steps of 8 bytes, so a machine alignment that does not divide 8
  // cannot be served: 4 passes, 16 ends the program.
  if (8 % MACH_max_alignment != 0) {
    std::fprintf(stderr, "ERROR: storage manager compiled with max alignment %d needs %d\n", 8,
                 MACH_max_alignment);
    std::exit(1);
  }
  g_areas = g_system_areas;
  g_area_count = 2;
  int32_t p0 = BSM_create_pool("SM system transient area");
  int32_t p1 = BSM_create_pool("SM system persistent area");
  // The system areas have a growth of 0, and only the transient area has chain links. Both entries
  // are filled before the pools are checked.
  init_area(g_system_areas[0], g_system_heads[0], 0, kTransientExtra, true, 0, p0);
  init_area(g_system_areas[1], g_system_heads[1], 1, 0, false, 0, p1);
  if (p0 < 0 || p1 < 0) {
    g_start_failed = true;
    report(SM_INIT_FAILURE, nullptr, 0);
    return false;
  }
  g_newest = nullptr;
  g_newest_mark = nullptr;
  bool checking = MACH__checking_level > 0;
  g_options[0] = g_options[1] = checking;
  g_options[2] = false;
  if (const char* o = std::getenv("SM_OPTIONS")) {
    bool value = true;
    // A sign holds for the next option letter only: "-CP" switches C off and P on. Other
    // characters are skipped without ending a pending sign, and lower-case letters count like
    // capitals.
    for (const char* c = o; *c; ++c) {
      int opt = -1;
      switch (*c) {
        case 'C': case 'c': opt = 0; break;
        case 'P': case 'p': opt = 1; break;
        case 'F': case 'f': opt = 2; break;
        case '-': value = false; continue;
        case '+': value = true; continue;
        default: continue;
      }
      g_options[opt] = value;
      value = true;
    }
  }
  g_started = true;
  return true;
}

void SM_init_module() {
  // Does its work once. The flag is set before the other modules are called, so a nested call
  // returns at once.
  if (g_module_done) return;
  g_module_done = true;
  ERROR_init_module_no_log_file();
  if (!g_started && !g_start_failed) {
    SM_init(sm_suite_error_routine);
  } else if (g_routine != sm_suite_error_routine) {
    if (g_routine != nullptr)
      ERROR_collapse(__FILE__, __LINE__, "Attempt to set up conflicting error handlers for the SM");
    SM_change_error_handler(sm_suite_error_routine);
  }
  ERROR_register_decoder_fn(900, 50, ERROR_decode_in_table, kSmTexts);
}

SmErrorRoutine SM_change_error_handler(SmErrorRoutine routine) {
  // The old routine is returned so that the caller can put it back later. nullptr is allowed and
  // brings back the built-in messages of report.
  SmErrorRoutine old = g_routine;
  g_routine = routine;
  return old;
}

int32_t SM_create_area(const char* name, int32_t growth) {
  if (!start_if_needed()) return -1;
  // Slots 0 and 1 are the system areas. A slot vacated by SM_free_area is used again before the
  // table grows, so area numbers can come back for another area.
  int32_t ai = 2;
  while (ai < g_area_count && g_areas[ai].in_use_flag) ++ai;
  if (ai == g_area_count) {
    size_t unit = static_cast<size_t>(MACH_ask_allocation_size());
    // Doubles the table and fills the rounded-up memory with further slots, so the new count is
    // taken from the byte size, not from twice the old count.
    size_t bytes = sizeof(Area) * static_cast<size_t>(g_area_count) * 2;
    bytes = (bytes + unit - 1) / unit * unit;
    int32_t st = 0;
    auto* fresh = static_cast<Area*>(BSM_alloc(bytes, &st));
    if (fresh == nullptr) {
      report(SM_OUT_OF_MEMORY, nullptr, static_cast<int32_t>(bytes));
      return -1;
    }
    // Cleared first, so that the added slots start with in_use_flag false and heads nullptr; the
    // second test makes a slot get its list heads on first use. The old table is given back only
    // if it came from BSM, as the first one is static.
    std::memset(fresh, 0, bytes);
    std::memcpy(fresh, g_areas, sizeof(Area) * static_cast<size_t>(g_area_count));
    if (g_areas != g_system_areas) BSM_free(g_areas);
    g_areas = fresh;
    g_area_count = static_cast<int32_t>(bytes / sizeof(Area));
  }
  Area& a = g_areas[ai];
  FreeLink* heads = a.heads;
  if (heads == nullptr) {
    size_t need = sizeof(FreeLink) * kLists;
    if (g_head_store_left < need) {
      size_t unit = static_cast<size_t>(MACH_ask_allocation_size());
      // Rounded up to the allocation unit: with a unit of 4096 it stays at 16384, with 65536 it
      // becomes 65536.
      size_t bytes = (16384 + unit - 1) / unit * unit;
      int32_t st = 0;
      g_head_store = static_cast<char*>(BSM_alloc(bytes, &st));
      if (g_head_store == nullptr) {
        g_head_store_left = 0;
        report(SM_OUT_OF_MEMORY, nullptr, static_cast<int32_t>(bytes));
        return -1;
      }
      g_head_store_left = bytes;
    }
    heads = reinterpret_cast<FreeLink*>(g_head_store);
    g_head_store += need;
    g_head_store_left -= need;
  }
  int32_t pool = BSM_create_pool(name);
  if (pool < 0) {
    report(SM_OUT_OF_MEMORY, nullptr, 0);
    return -1;
  }
  size_t unit = static_cast<size_t>(MACH_ask_allocation_size());
  // A growth of 0 or less means one allocation unit, others are rounded up: 5000 with a unit of
  // 4096 becomes 8192. The result is not 0, which grow reserves for areas whose pool chooses the
  // chunk size.
  size_t g = growth > 0 ? static_cast<size_t>(growth) : unit;
  g = (g + unit - 1) / unit * unit;
  init_area(a, heads, ai, 0, false, static_cast<int32_t>(g), pool);
  return ai;
}

namespace {
// An area that the calls on user areas may take: one that exists and is no system area (the
// persistent area is taken where persistent_allowed). Else its message, and false.
bool user_area(int32_t area, bool persistent_allowed) {
  // Tested before area_valid, so that a system area gets its own message and not that of an
  // unknown area.
  if (area == SM_TRANSIENT_AREA || (!persistent_allowed && area == SM_PERSISTENT_AREA)) {
    report(SM_SYSTEM_AREA, nullptr, area);
    return false;
  }
  if (!area_valid(area)) {
    report(SM_BAD_AREA, nullptr, area);
    return false;
  }
  return true;
}
// A block size of at most largest bytes; a larger one is the out-of-memory message, and false.
bool size_allowed(int32_t size, int32_t largest) {
  // A negative size passes and is left to allocate or resize, which report it as a bad size. The
  // usual limit of 0x7fffff00 keeps 255 bytes below the 32-bit maximum for rounding and tags.
  if (size <= largest) return true;
  report(SM_OUT_OF_MEMORY, nullptr, size);
  return false;
}
}  // namespace

void SM_free_area(int32_t area) {
  if (!user_area(area, false)) return;
  // Blocks still in use go with the pool, so pointers into the area are dead afterwards. The slot
  // keeps its list heads, and init_area empties them when the slot is taken again.
  BSM_free_pool(g_areas[area].pool, true);
  g_areas[area].in_use_flag = false;
}

const char* SM_ask_area_name(int32_t area) {
  if (!area_valid(area)) {
    report(SM_BAD_AREA, nullptr, area);
    return nullptr;
  }
  return BSM_ask_pool_name(g_areas[area].pool);
}

int32_t SM_ask_area(const void* block) {
  // Null gives -2, so that it can be told from the -1 of a reported error.
  if (block == nullptr) return -2;
  const char* b = static_cast<const char*>(block);
  if (!g_started || !inside_pool(b)) {
    report(SM_INVALID_ADDRESS, block, 0);
    return -1;
  }
  return area_of(b, true);
}

int32_t SM_ask_bsm_pool(int32_t area) {
  if (!area_valid(area)) {
    report(SM_BAD_AREA, nullptr, area);
    return -1;
  }
  return g_areas[area].pool;
}

void SM_enable_general_free(int32_t area, bool flag) {
  if (!user_area(area, false)) return;
  g_areas[area].general_free = flag;
}

void SM_free_all_in_area(int32_t area) {
  if (!user_area(area, false)) return;
  Area& a = g_areas[area];
  // The lists are emptied without visiting the blocks, whose memory is about to be reformatted or
  // given back.
  init_heads(a.heads);
  a.in_use = a.with_overhead = 0;
  a.n_frees = a.n_allocs;  // every block is gone
  if (BSM_is_pool_backable(a.pool)) {
    BsmIterator it;
    BSM_pool_init_iterator(a.pool, &it);
    void* start;
    size_t size;
    while (BSM_pool_next_iterator(&it, &start, &size)) {
      char* chunk = static_cast<char*>(start);
      int32_t csize = static_cast<int32_t>(size);
      set_word(chunk, kSentinel);
      set_word(chunk + csize - 4, kSentinel);
      // Makes the chunk one free block, as grow does. For 4096 bytes the span is 4088 and the room
      // 4080; the trailer then lies at chunk + 4088, just before the sentinel at chunk + 4092.
      make_free(a, chunk + 8, csize - 8);
    }
  } else {
    BSM_free_pool(a.pool, false);
    // The area starts small again, since the chunks that had justified larger steps are gone.
    a.growth = a.initial_growth;
  }
}

int32_t SM_next_area(int32_t area) {
  // To walk through the areas, start with a negative number and pass each result back in until -2
  // comes. Vacant slots are skipped.
  for (int32_t i = area < 0 ? 0 : area + 1; i < g_area_count; ++i)
    if (g_areas[i].in_use_flag) return i;
  return -2;
}

void* SM_alloc(int32_t size) {
  // Zero and negative sizes are dealt with before the links are added: 0 or -1 plus
  // kTransientExtra would look like a valid request to allocate.
  if (size == 0) return nullptr;
  if (size < 0) {
    report(SM_BAD_SIZE, nullptr, size);
    return nullptr;
  }
  if (!size_allowed(size, 0x7fffff00 - kTransientExtra)) return nullptr;
  char* b = allocate(SM_TRANSIENT_AREA, size + kTransientExtra, size);
  if (b) chain_link_newest(b);
  return b;
}

void* SM_alloc_persistent(int32_t size) {
  if (!size_allowed(size, 0x7fffff00)) return nullptr;
  return allocate(SM_PERSISTENT_AREA, size, size);
}

void* SM_alloc_in_area(int32_t area, int32_t size) {
  // The persistent area may be used here, the transient one may not: this path neither adds room
  // for the chain links nor links the block.
  if (!user_area(area, true)) return nullptr;
  if (!size_allowed(size, 0x7fffff00)) return nullptr;
  return allocate(area, size, size);
}

void* SM_memalign(int32_t area, int32_t alignment, int32_t size) {
  if (!user_area(area, false)) return nullptr;
  // Blocks are laid out for an alignment of 8 already. A larger alignment should be a multiple of
  // 8, as the distance to the aligned address becomes the span of a free block.
  if (alignment <= 8) return allocate(area, size, size);
  if (size <= 0) return allocate(area, size, size);
  if (size > 0x3fffff00 - alignment) {
    report(SM_OUT_OF_MEMORY, nullptr, size);
    return nullptr;
  }
  Area& a = g_areas[area];
  // Besides the alignment, the request includes two minimum spans, one for the free block cut off
  // in front and one for the block cut off behind.
  int32_t big = size + alignment + 2 * kMinSpan;
  char* p = allocate(area, big, size);
  if (p == nullptr) return nullptr;
  int32_t S = span_of(big);
  // Starts one minimum span in, so the front piece can hold a free block even when p itself is
  // already aligned. The rounding adds at most alignment - 1 bytes.
  uintptr_t want = reinterpret_cast<uintptr_t>(p) + kMinSpan;
  uintptr_t al = static_cast<uintptr_t>(alignment);
  want = (want + al - 1) / al * al;
  char* q = reinterpret_cast<char*>(want);
  int32_t front = static_cast<int32_t>(q - p);
  int32_t s = span_of(size);
  int32_t tail = S - front - s;
  // The aligned block, then the front and the tail given back as free blocks.
  set_word(q - 4, -size);
  set_word(q + s - 8, -(kTrailerBase + area));
  // allocate booked the enlarged request; this brings the totals down to the aligned block. The
  // two release calls change no counters, so the whole operation counts as one allocation and no
  // free.
  a.in_use += size - big;
  a.with_overhead += s - S;
  set_word(p - 4, -(front - 8));  // a provisional in-use block for the join rules
  set_word(p + front - 8, -(kTrailerBase + area));
  release(a, area, p, front);
  char* t = q + s;
  set_word(t - 4, -(tail - 8));
  release(a, area, t, tail);
  return q;
}

// The area comes from the block's trailer; the -1 is not looked at, because general is true.
void SM_free(void* block) { free_block(-1, static_cast<char*>(block), true); }

void SM_free_in_area(int32_t area, void* block) { free_block(area, static_cast<char*>(block), false); }

void* SM_realloc(void* block, int32_t size) {
  if (block == nullptr) return SM_alloc(size);
  if (!size_allowed(size, 0x7fffff00 - kTransientExtra)) return nullptr;
  // The size is also passed without the extra, since resize must see a plain 0 to free the block
  // and a plain negative size to refuse it.
  return resize(SM_TRANSIENT_AREA, static_cast<char*>(block), size < 0 ? size : size + kTransientExtra, size);
}

void* SM_realloc_persistent(void* block, int32_t size) {
  if (!size_allowed(size, 0x7fffff00)) return nullptr;
  return resize(SM_PERSISTENT_AREA, static_cast<char*>(block), size, size);
}

void* SM_realloc_in_area(int32_t area, void* block, int32_t size) {
  if (!user_area(area, false)) return nullptr;
  if (!size_allowed(size, 0x7fffff00)) return nullptr;
  return resize(area, static_cast<char*>(block), size, size);
}

namespace {
// count blocks of size bytes from allocate, zeroed; more than the largest block is the
// out-of-memory message.
void* zeroed_blocks(int32_t count, int32_t size, void* (*allocate)(int32_t)) {
  // Multiplied in 64 bits, so 70000 blocks of 70000 bytes are seen as 4900000000 and refused
  // instead of wrapping to a small size. Such a product may not fit the message's 32-bit number,
  // so -1 is reported.
  int64_t n = static_cast<int64_t>(count) * size;
  if (n > 0x7fffff00) {
    report(SM_OUT_OF_MEMORY, nullptr, -1);
    return nullptr;
  }
  void* p = allocate(static_cast<int32_t>(n));
  if (p) std::memset(p, 0, static_cast<size_t>(n));
  return p;
}
}  // namespace

void* SM_calloc(int32_t count, int32_t size) { return zeroed_blocks(count, size, SM_alloc); }

void* SM_calloc_persistent(int32_t count, int32_t size) { return zeroed_blocks(count, size, SM_alloc_persistent); }

void* SM_crealloc(void* block, int32_t size) {
  // The old length has to be read before the resize, which may free the block. Growing from 100 to
  // 160 bytes clears the last 60 and leaves the first 100. If the length is -1, the block was
  // refused and nothing is cleared.
  int32_t old = block ? SM_length(block) : 0;
  char* p = static_cast<char*>(SM_realloc(block, size));
  if (p && size > old && old >= 0) std::memset(p + old, 0, static_cast<size_t>(size - old));
  return p;
}

void* SM_crealloc_persistent(void* block, int32_t size) {
  int32_t old = block ? SM_length(block) : 0;
  char* p = static_cast<char*>(SM_realloc_persistent(block, size));
  if (p && size > old && old >= 0) std::memset(p + old, 0, static_cast<size_t>(size - old));
  return p;
}

int32_t SM_length(const void* block) {
  if (block == nullptr) return 0;
  const char* b = static_cast<const char*>(block);
  if (!g_started || !inside_pool(b)) {
    report(SM_INVALID_ADDRESS, block, 0);
    return -1;
  }
  int32_t sw = size_word(b);
  if (sw >= 0) {
    report(SM_FREE_BLOCK, block, 0);
    return -1;
  }
  int32_t ai = area_of(b, true);
  if (ai < 0) return -1;
  // The size as the caller asked for it, without rounding and without the chain links.
  return -sw - g_areas[ai].extra;
}

bool SM_is_transient(const void* address) {
  if (!g_started) return false;
  // Asks which pool the address lies in and does not read the tags, so an address in the middle of
  // a block will do, and a freed block still counts while its chunk is in the pool.
  return BSM_pool_locate(address, nullptr) == g_areas[SM_TRANSIENT_AREA].pool;
}

int32_t SM_ask_type(const void* block) {
  if (block == nullptr) return 3;
  const char* b = static_cast<const char*>(block);
  if (!g_started || !inside_pool(b)) {
    report(SM_INVALID_ADDRESS, block, 0);
    return 0;
  }
  int32_t ai = area_of(b, true);
  if (ai < 0) return 0;
  // Blocks of created areas answer 1 like those of the persistent area; use SM_ask_area to tell
  // them apart.
  return ai == SM_TRANSIENT_AREA ? 2 : 1;
}

namespace {
// The first len characters of text and a terminating NUL in a block of len + 1 bytes from
// allocate; nullptr when it gives none.
template <class Allocate>
char* string_into_block(const char* text, size_t len, Allocate allocate) {
  char* p = static_cast<char*>(allocate(static_cast<int32_t>(len + 1)));
  if (p) {
    std::memcpy(p, text, len);
    p[len] = '\0';
  }
  return p;
}
}  // namespace

char* SM_string_copy(const char* text) {
  if (text == nullptr) return nullptr;
  return string_into_block(text, std::strlen(text), SM_alloc);
}

char* SM_string_copy_persistent(const char* text) {
  if (text == nullptr) return nullptr;
  return string_into_block(text, std::strlen(text), SM_alloc_persistent);
}

char* SM_string_copy_in_area(int32_t area, const char* text) {
  if (text == nullptr) return nullptr;
  return string_into_block(text, std::strlen(text), [area](int32_t size) { return SM_alloc_in_area(area, size); });
}

char* SM_string_ncopy(const char* text, int32_t n) {
  if (text == nullptr || n < 0) return nullptr;
  // strnlen stops at n, so the text needs no terminating NUL within its first n characters.
  // "abcdef" with n = 3 gives "abc" in a block of 4 bytes.
  return string_into_block(text, strnlen(text, static_cast<size_t>(n)), SM_alloc);
}

char* SM_string_ncopy_persistent(const char* text, int32_t n) {
  if (text == nullptr || n < 0) return nullptr;
  return string_into_block(text, strnlen(text, static_cast<size_t>(n)), SM_alloc_persistent);
}

char* SM_string_nappend(char* text, const char* tail, int32_t n) {
  if (tail == nullptr || n < 0) return text;
  size_t add = strnlen(tail, static_cast<size_t>(n));
  if (text == nullptr) return SM_string_ncopy(tail, static_cast<int32_t>(add));
  // Measured before the resize, which may move the text. For "abc" and two characters of "defgh",
  // have is 3, add is 2 and total is 6. The tail must not lie inside text, as it is copied after
  // the old block may be gone.
  size_t have = std::strlen(text);
  int32_t total = static_cast<int32_t>(have + add + 1);
  char* p;
  // The text is resized in the area it came from, so it keeps its lifetime: a transient text stays
  // under its mark, a persistent one stays persistent. On failure the old text remains allocated.
  if (SM_ask_type(text) == 2) {
    p = static_cast<char*>(SM_realloc(text, total));
  } else {
    int32_t ai = SM_ask_area(text);
    p = static_cast<char*>(ai <= SM_PERSISTENT_AREA ? SM_realloc_persistent(text, total)
                                                    : SM_realloc_in_area(ai, text, total));
  }
  if (p == nullptr) return nullptr;
  std::memcpy(p + have, tail, add);
  p[have + add] = '\0';
  return p;
}

char* SM_string_append(char* text, const char* tail) {
  if (tail == nullptr) return text;
  return SM_string_nappend(text, tail, static_cast<int32_t>(std::strlen(tail)));
}

int32_t SM_set_mark() {
  // The record is itself a transient block, so its place in the chain marks the moment: blocks
  // newer than it were allocated later or attached to it.
  auto* m = static_cast<MarkRecord*>(SM_alloc(sizeof(MarkRecord)));
  if (m == nullptr) return 0;
  m->number = ++g_mark_counter;
  m->older = g_newest_mark;
  m->newer = nullptr;
  if (g_newest_mark) g_newest_mark->newer = m;
  g_newest_mark = m;
  return m->number;
}

void SM_free_to_mark(int32_t mark) {
  // Looked up before anything is freed, so an unknown number leaves the chain alone. Otherwise the
  // mark itself goes too: in the order A, mark 1, B, mark 2, C, freeing to mark 1 removes C, mark
  // 2, B and mark 1 and keeps A.
  MarkRecord* m = find_mark(mark);
  if (m == nullptr) {
    report(SM_BAD_MARK, nullptr, mark);
    return;
  }
  char* target = reinterpret_cast<char*>(m);
  while (g_newest != nullptr) {
    char* b = g_newest;
    // A newer mark met on the way is invalid from now on. It leaves the list of marks before its
    // block is freed, because the list runs through that memory.
    if (is_mark_block(b)) forget_mark(reinterpret_cast<MarkRecord*>(b));
    free_block(SM_TRANSIENT_AREA, b, false);
    if (b == target) break;
  }
}

void SM_free_all_transient() {
  while (g_newest != nullptr) free_block(SM_TRANSIENT_AREA, g_newest, false);
  // The records were transient blocks and are gone with the rest, so the list is dropped without
  // touching them.
  g_newest_mark = nullptr;
}

void SM_attach_to_mark(void* block, int32_t mark) {
  MarkRecord* m = find_mark(mark);
  if (m == nullptr) {
    report(SM_BAD_MARK, nullptr, mark);
    return;
  }
  char* b = static_cast<char*>(block);
  if (!transient_in_use(b) || b == reinterpret_cast<char*>(m)) return;
  chain_unlink(b);
  // Placed just newer than the mark, the block is freed together with that mark, however long ago
  // it was allocated. A block is not attached to itself, since it would end up linked to itself.
  chain_link_after(b, reinterpret_cast<char*>(m));
}

void SM_attach_to_same_mark(void* block, const void* other) {
  char* b = static_cast<char*>(block);
  char* o = const_cast<char*>(static_cast<const char*>(other));
  if (!transient_in_use(b) || !transient_in_use(o) || b == o) return;
  chain_unlink(b);
  chain_link_after(b, o);
}

void SM_attach_to_previous_mark(void* block) {
  if (g_newest_mark == nullptr) {
    report(SM_BAD_MARK, nullptr, 0);
    return;
  }
  char* b = static_cast<char*>(block);
  char* mark = reinterpret_cast<char*>(g_newest_mark);
  if (!transient_in_use(b) || b == mark) return;
  // Unlinked before the mark's older neighbour is read, because that neighbour may be this very
  // block. Standing before the newest mark, it then survives SM_free_to_mark for that mark; if the
  // mark was the oldest block, it becomes the new oldest.
  chain_unlink(b);
  chain_link_after(b, chain_of(mark)->older);  // just older than the newest mark
}

void SM_set_option(int32_t option, bool value) {
  if (option < 0 || option > 2) {
    report(SM_BAD_OPTION, nullptr, option);
    return;
  }
  g_options[option] = value;
  // Option 0 governs the other two: switching it off clears them, and setting option 1 or 2 while
  // it is off has no effect. Switching it on again does not bring them back.
  if (!g_options[0]) g_options[1] = g_options[2] = false;
}

bool SM_ask_option(int32_t option) {
  if (option < 0 || option > 2) {
    report(SM_BAD_OPTION, nullptr, option);
    return false;
  }
  return g_options[option];
}

bool SM_ask_check_on_free() { return g_check_on_free; }
void SM_set_check_on_free() { g_check_on_free = false; }

void SM_reset_allocator() {}
void SM_zero_allocators() {}
// No record is kept of who allocates, so the rows asked for are filled with empty values. An
// output array that is not wanted may be nullptr.
void SM_ask_top_allocators(int32_t count, void** callers, int32_t* blocks, int32_t* bytes) {
  for (int32_t i = 0; i < count; ++i) {
    if (callers) callers[i] = nullptr;
    if (blocks) blocks[i] = 0;
    if (bytes) bytes[i] = 0;
  }
}
void SM_ask_top_allocators_in_area(int32_t, int32_t count, void** callers, int32_t* blocks,
                                   int32_t* bytes) {
  SM_ask_top_allocators(count, callers, blocks, bytes);
}
void SM_ask_top_size_allocators(int32_t count, void** callers, int32_t* blocks, int32_t* bytes) {
  SM_ask_top_allocators(count, callers, blocks, bytes);
}

bool SM__ask_area_internal_data(int32_t area, SmAreaData* d, int32_t* descriptor_size,
                                int32_t* heads_size) {
  if (!area_valid(area)) {
    report(SM_BAD_AREA, nullptr, area);
    return false;
  }
  const Area& a = g_areas[area];
  // A copy of the descriptor's values, not a view of it, so it does not follow later changes. Each
  // of the three outputs may be left out with nullptr.
  if (d) {
    *d = SmAreaData{a.max_in_use, a.in_use, a.with_overhead, a.n_allocs, a.n_frees,
                    a.n_whole_free_chunks, a.pool, a.extra, a.index, a.initial_growth, a.growth,
                    a.in_use_flag, a.transient_links, a.general_free, kLists};
  }
  if (descriptor_size) *descriptor_size = static_cast<int32_t>(sizeof(Area));
  if (heads_size) *heads_size = static_cast<int32_t>(sizeof(FreeLink) * kLists);
  return true;
}

// ---- Integrity checks -----------------------------------------------------------------

namespace {

// Numbers that tell the failed checks apart in the "corrupted" messages.
enum CheckLine : int32_t {
  kCheckFreeTrailer = 1,
  kCheckFreeTooSmall = 2,
  kCheckBlockOutsideChunk = 3,
  // Stands both for a missing sentinel and for blocks whose spans do not add up to the end of the
  // chunk.
  kCheckChunkEnd = 4,
  kCheckListLink = 11,
  kCheckListLength = 12,
  kCheckListSize = 13,
};

// Checks one block's tags; false after a report.
bool check_block(const char* block) {
  // Must be first, as it makes sure that the tags read below lie inside a chunk.
  if (!MACH_test_alignment(block, 8) || !inside_pool(block)) {
    report(SM_INVALID_ADDRESS, block, 0);
    return false;
  }
  int32_t sw = size_word(block);
  if (sw == 0) {
    report(SM_ZERO_SIZE, block, 0);
    return false;
  }
  if (sw < 0) return area_of(block, true) >= 0;  // reports a bad trailer
  if (sw < kMinRoom || sw % 8 != 0) {
    report(SM_CORRUPTED, block, kCheckFreeTooSmall);
    return false;
  }
  // Both copies of the room must agree. release trusts the trailer to find the start of a free
  // block, so a difference would make it join the wrong memory.
  if (get_word(block + sw) != sw) {
    report(SM_CORRUPTED, block, kCheckFreeTrailer);
    return false;
  }
  return true;
}

}  // namespace

void SM_validate(const void* block) {
  if (block == nullptr) return;
  check_block(static_cast<const char*>(block));
}

void SM_validate_all() {
  if (!g_started) return;
  int64_t transient_blocks = 0, other_blocks = 0, expected_transient = 0, expected_other = 0;
  for (int32_t ai = 0; ai < g_area_count; ++ai) {
    Area& a = g_areas[ai];
    if (!a.in_use_flag) continue;
    size_t pool_bytes = 0;
    BSM_ask_pool_statistics(a.pool, nullptr, nullptr, &pool_bytes, nullptr, nullptr, nullptr, nullptr);
    // A free block takes at least kMinSpan bytes, so a list with more entries than this has to run
    // in a circle; the limit ends the walk.
    size_t most = pool_bytes / kMinSpan + 1;
    // List 0 would hold rooms below 8 bytes, too small for the two links of a free block, so it
    // has no entries to check.
    for (int32_t k = 1; k < kLists; ++k) {
      FreeLink* head = &a.heads[k];
      size_t n = 0;
      for (FreeLink* l = head->next; l != head; l = l->next) {
        if (l->next->prev != l || l->prev->next != l) {
          report(SM_FREE_CHAIN_CORRUPT, l, kCheckListLink);
          return;
        }
        if (++n > most) {
          report(SM_FREE_CHAIN_CORRUPT, l, kCheckListLength);
          return;
        }
        char* b = reinterpret_cast<char*>(l);
        if (!check_block(b)) return;
        int32_t room = size_word(b);
        // A small list must hold just its own room, since allocate takes entries from it unseen.
        // The large list may hold different rooms, but none that belongs in a small list.
        if (room < 0 || (k < kLargeList ? room != 8 * k : room < kExactLimit)) {
          report(SM_FREE_CHAIN_CORRUPT, l, kCheckListSize);
          return;
        }
      }
    }
    BsmIterator it;
    BSM_pool_init_iterator(a.pool, &it);
    void* start;
    size_t size;
    while (BSM_pool_next_iterator(&it, &start, &size)) {
      char* chunk = static_cast<char*>(start);
      char* end = chunk + size;
      if (get_word(chunk) != kSentinel || get_word(end - 4) != kSentinel) {
        report(SM_CORRUPTED, chunk, kCheckChunkEnd);
        return;
      }
      char* block = chunk + 8;
      // Steps from block to block by their spans. In a chunk of 4096 bytes with a single free
      // block, the walk starts at 8, adds 4088 and lands exactly on the end.
      while (block < end) {
        if (!check_block(block)) return;
        int32_t sw = size_word(block);
        int32_t span = sw < 0 ? span_of(-sw) : sw + 8;
        if (block + span - 4 > end) {
          report(SM_CORRUPTED, block, kCheckBlockOutsideChunk);
          return;
        }
        if (sw < 0) (ai == SM_TRANSIENT_AREA ? transient_blocks : other_blocks)++;
        block += span;
      }
      if (block != end) {
        report(SM_CORRUPTED, block, kCheckChunkEnd);
        return;
      }
    }
    (ai == SM_TRANSIENT_AREA ? expected_transient : expected_other) += a.n_allocs - a.n_frees;
  }
  // The blocks found in the chunks must match allocations minus frees. A resize that moves a block
  // counts one of each, and one in place counts neither, so the balance holds. The difference is
  // negative if blocks are missing.
  if (transient_blocks != expected_transient)
    report(SM_EXTRA_TRANSIENT, nullptr, static_cast<int32_t>(transient_blocks - expected_transient));
  if (other_blocks != expected_other)
    report(SM_EXTRA_PERSISTENT, nullptr, static_cast<int32_t>(other_blocks - expected_other));
}
