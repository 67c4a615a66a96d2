// Statistics of the storage manager: totals per kind and per area, block histograms and
// the reports written into the system log before an out-of-memory error.
#include <cstdarg>
#include <cstring>
#include <string>

#include "syss/bsm/bsm.h"
#include "syss/console/console.h"
#include "syss/error/error.h"
#include "syss/sm/sm.h"
#include "syss/sm/sm_internal.h"

using namespace sm_detail;

namespace {

constexpr int32_t kLinearBuckets = 64;
constexpr int32_t kDoublingBuckets = 28;

// Lower limits 0, 4, 8 up to 252. A bucket holds sizes from its own limit to one below the next,
// and the last one is open, so with 64 buckets it takes everything from 252 up.
void linear_bounds(int32_t* b) {
  for (int32_t i = 0; i < kLinearBuckets; ++i) b[i] = 4 * i;
}
// Lower limits 0, 4, 8, 16 and so on. The last, b[27], is 4 * 2^26 = 268435456, which still fits
// in int32_t; from 31 buckets on the doubling would overflow.
void doubling_bounds(int32_t* b) {
  b[0] = 0;
  b[1] = 4;
  for (int32_t i = 2; i < kDoublingBuckets; ++i) b[i] = b[i - 1] * 2;
}

// A zero return from the base storage manager means success; on failure both figures become 0, so
// a report carries on without them. The size_t totals are narrowed to int32_t to match the fields
// of SmStatistics.
void pool_bytes(int32_t pool, int32_t& bytes, int32_t& max_bytes) {
  size_t n = 0, m = 0;
  if (BSM_ask_pool_statistics(pool, nullptr, nullptr, &n, &m, nullptr, nullptr, nullptr) == 0) {
    bytes = static_cast<int32_t>(n);
    max_bytes = static_cast<int32_t>(m);
  } else {
    bytes = max_bytes = 0;
  }
}

// Adds to s without clearing it, so the caller must zero the structure first. Area 0 goes to the
// transient fields and every other area to the persistent ones. Maxima are summed too: if two
// areas peaked at 100 and 200 bytes at different times, the total says 300, an upper bound on the
// real joint peak.
void add_area(int32_t ai, SmStatistics& s) {
  const Area& a = g_areas[ai];
  int32_t b = 0, mb = 0;
  pool_bytes(a.pool, b, mb);
  if (ai == SM_TRANSIENT_AREA) {
    s.transient_max_in_use += a.max_in_use;
    s.transient_in_use += a.in_use;
    s.transient_with_overhead += a.with_overhead;
    s.transient_max_from_bsm += mb;
    s.transient_from_bsm += b;
    s.transient_allocs += a.n_allocs;
    s.transient_frees += a.n_frees;
  } else {
    s.persistent_max_in_use += a.max_in_use;
    s.persistent_in_use += a.in_use;
    s.persistent_with_overhead += a.with_overhead;
    s.persistent_max_from_bsm += mb;
    s.persistent_from_bsm += b;
    s.persistent_allocs += a.n_allocs;
    s.persistent_frees += a.n_frees;
  }
}

// Visits every block of an area (chunk by chunk, block by block): size as the histograms
// count it and whether it is in use.
template <typename Fn>
void for_blocks(int32_t ai, Fn fn) {
  const Area& a = g_areas[ai];
  BsmIterator it;
  BSM_pool_init_iterator(a.pool, &it);
  void* start;
  size_t size;
  while (BSM_pool_next_iterator(&it, &start, &size)) {
    char* chunk = static_cast<char*>(start);
    // A chunk of blocks opens with the sentinel where the first block expects its predecessor's
    // trailer. The first size word follows at chunk + 4, so the first payload is at chunk + 8.
    if (get_word(chunk) != kSentinel) continue;  // not a chunk of blocks
    char* end = chunk + size;
    char* block = chunk + 8;
    while (block + 4 <= end) {
      int32_t sw = size_word(block);
      // The sentinel is negative, so it has to be tested before the in-use case; otherwise the end
      // mark would be passed on as a block of 234567 bytes.
      if (sw == kSentinel) break;
      if (sw < 0) {
        // The size word of a block in use includes the area's extra bytes, which are taken off for
        // the histogram, but the step must use the full value. With a word of -36 and an extra of
        // 16, fn gets 20 and the walk moves on by span_of(36) = 48.
        fn(-sw - a.extra, true);
        block += span_of(-sw);
      } else if (sw > 0) {
        fn(sw, false);
        // A free block stores its room, already rounded, so only the 8 bytes of tag words are
        // added: a room of 40 gives a step of 48.
        block += sw + 8;
      } else {
        break;
      }
    }
  }
}

// Counts the blocks of the chosen areas by size. bounds must be ascending, and a block below
// bounds[0] affects only largest. With no buckets just the largest size is found, and largest may
// be null. State 0 selects blocks in use, any other value free ones.
void usage(int32_t buckets, const int32_t* bounds, int32_t* counts, int32_t* largest,
           bool (*chosen)(int32_t, int32_t), int32_t key, int32_t state) {
  for (int32_t i = 0; i < buckets; ++i) counts[i] = 0;
  int32_t big = 0;
  for (int32_t ai = 0; ai < g_area_count; ++ai) {
    if (!g_areas[ai].in_use_flag || !chosen(ai, key)) continue;
    for_blocks(ai, [&](int32_t sz, bool in_use) {
      if (in_use != (state == 0)) return;
      if (sz > big) big = sz;
      if (buckets <= 0 || sz < bounds[0]) return;
      int32_t lo = 0, hi = buckets - 1;
      while (lo < hi) {
        // Finds the last bound not above sz. Rounding the middle up matters: with hi == lo + 1,
        // rounding down would give mid == lo and the loop would never end. With the linear bounds,
        // size 30 ends in bucket 7, which starts at 28.
        int32_t mid = (lo + hi + 1) / 2;
        if (bounds[mid] <= sz) lo = mid;
        else hi = mid - 1;
      }
      ++counts[lo];
    });
  }
  if (largest) *largest = big;
}

bool by_kind(int32_t ai, int32_t kind) { return kind == 1 ? ai == SM_TRANSIENT_AREA : ai != SM_TRANSIENT_AREA; }
bool by_area(int32_t ai, int32_t area) { return ai == area; }

void print_histogram(FILE* stream, SmPrintFn print, const char* who, const char* state,
                     int32_t buckets, const int32_t* bounds, const int32_t* counts, int32_t largest) {
  print(stream, "%s %s memory\n", who, state);
  int32_t i = 0;
  // Stops at the bucket that contains largest, leaving out the empty ones above it. For the linear
  // bounds and a largest of 30, rows 0-3 to 24-27 come from the loop and the closing row reads
  // 28-30. If no block was found, the single row is 0-0.
  for (; i < buckets - 1 && bounds[i + 1] - 1 < largest; ++i) {
    print(stream, "%7d-%7d: %4ld ", bounds[i], bounds[i + 1] - 1, static_cast<long>(counts[i]));
    if (i % 4 == 3) print(stream, "\n");
  }
  print(stream, "%7d-%7ld: %4ld\n\n", bounds[i], static_cast<long>(largest), static_cast<long>(counts[i]));
}

// Prints the same selection twice, first in steps of 4 bytes for small blocks, then with doubling
// ranges for large ones. Each usage call walks all chosen chunks again.
void histograms(FILE* stream, SmPrintFn print, const char* who, bool (*chosen)(int32_t, int32_t),
                int32_t key, int32_t state) {
  int32_t lb[kLinearBuckets], db[kDoublingBuckets];
  int32_t lc[kLinearBuckets], dc[kDoublingBuckets];
  linear_bounds(lb);
  doubling_bounds(db);
  int32_t largest = 0;
  const char* st = state == 0 ? "in use" : "free";
  usage(kLinearBuckets, lb, lc, &largest, chosen, key, state);
  print_histogram(stream, print, who, st, kLinearBuckets, lb, lc, largest);
  usage(kDoublingBuckets, db, dc, &largest, chosen, key, state);
  print_histogram(stream, print, who, st, kDoublingBuckets, db, dc, largest);
}

// With with_max false the first line is dropped and max_in_use is ignored, so callers may pass 0
// for it.
void print_kind(FILE* stream, SmPrintFn print, const char* kind, int32_t max_in_use, int32_t in_use,
                int32_t overhead, int32_t max_bsm, int32_t bsm, int32_t allocs, int32_t frees,
                bool with_max) {
  if (with_max) print(stream, "# %s max bytes in use %d\n", kind, max_in_use);
  print(stream, "# %s bytes in use %d\n", kind, in_use);
  print(stream, "# %s bytes with overhead %d\n", kind, overhead);
  print(stream, "# %s max bytes from BSM %d\n", kind, max_bsm);
  print(stream, "# %s bytes from BSM %d\n", kind, bsm);
  print(stream, "# %s allocs %d\n", kind, allocs);
  print(stream, "# %s frees %d\n", kind, frees);
}

// A print routine onto the console: whole lines go through the console module.
std::string g_console_line;
// Text collects in g_console_line until a newline arrives, because a histogram row is built from
// several calls. Text without a newline stays there and is put in front of the next report's
// output. One call can deliver at most 1023 characters; the rest is cut. The stream is ignored,
// which is why callers pass nullptr.
int console_print(FILE*, const char* format, ...) {
  char buf[1024];
  va_list a;
  va_start(a, format);
  int n = std::vsnprintf(buf, sizeof buf, format, a);
  va_end(a);
  g_console_line += buf;
  size_t nl;
  while ((nl = g_console_line.find('\n')) != std::string::npos) {
    con::write_text(g_console_line.substr(0, nl));
    g_console_line.erase(0, nl + 1);
  }
  return n;
}

int log_print(FILE*, const char* format, ...) {
  char buf[1024];
  va_list a;
  va_start(a, format);
  int n = std::vsnprintf(buf, sizeof buf, format, a);
  va_end(a);
  // The finished text goes through "%s" so that a percent sign in it is not read as a format
  // again.
  lprintf("%s", buf);
  return n;
}

}  // namespace

void SM_ask_statistics(SmStatistics* out) {
  *out = SmStatistics{};
  for (int32_t ai = 0; ai < g_area_count; ++ai)
    if (g_areas[ai].in_use_flag) add_area(ai, *out);
}

// Only one half of the result is filled: the transient fields for area 0, the persistent ones for
// any other area. For an invalid area everything stays zero.
void SM_ask_area_statistics(int32_t area, SmStatistics* out) {
  *out = SmStatistics{};
  if (!area_valid(area)) {
    SM_ask_area_name(area);  // reports the invalid area
    return;
  }
  add_area(area, *out);
}

void SM_ask_current_usage(int32_t buckets, const int32_t* bounds, int32_t* counts, int32_t* largest,
                          int32_t kind, int32_t state) {
  usage(buckets, bounds, counts, largest, by_kind, kind, state);
}

// An invalid area matches nothing in the loop of usage, so the counts and the largest size come
// back as 0 and no error is raised here.
void SM_ask_area_current_usage(int32_t buckets, const int32_t* bounds, int32_t* counts,
                               int32_t* largest, int32_t area, int32_t state) {
  usage(buckets, bounds, counts, largest, by_area, area, state);
}

void SM_custom_print_statistics(FILE* stream, SmPrintFn print) {
  print(stream, "Storage manager statistics\n");
  print(stream, "%s\n", "==========================");
  SmStatistics s;
  SM_ask_statistics(&s);
  print_kind(stream, print, "persistent", s.persistent_max_in_use, s.persistent_in_use,
             s.persistent_with_overhead, s.persistent_max_from_bsm, s.persistent_from_bsm,
             s.persistent_allocs, s.persistent_frees, true);
  print_kind(stream, print, "transient", s.transient_max_in_use, s.transient_in_use,
             s.transient_with_overhead, s.transient_max_from_bsm, s.transient_from_bsm,
             s.transient_allocs, s.transient_frees, true);
  for (int32_t ai = 0; ai < g_area_count; ++ai) {
    if (!g_areas[ai].in_use_flag) continue;
    const char* name = BSM_ask_pool_name(g_areas[ai].pool);
    print(stream, "Area %d %s\n", ai, name && *name ? name : "** Unknown name **");
    print(stream, "%s\n", "======================");
    SmStatistics a;
    SM_ask_area_statistics(ai, &a);
    if (a.persistent_allocs != 0)
      print_kind(stream, print, "persistent", 0, a.persistent_in_use, a.persistent_with_overhead,
                 a.persistent_max_from_bsm, a.persistent_from_bsm, a.persistent_allocs,
                 a.persistent_frees, false);
    else
      print_kind(stream, print, "transient", a.transient_max_in_use, a.transient_in_use,
                 a.transient_with_overhead, a.transient_max_from_bsm, a.transient_from_bsm,
                 a.transient_allocs, a.transient_frees, true);
  }
  histograms(stream, print, "Persistent", by_kind, 0, 0);
  histograms(stream, print, "Persistent", by_kind, 0, 1);
  histograms(stream, print, "Transient", by_kind, 1, 0);
  histograms(stream, print, "Transient", by_kind, 1, 1);
}

// Prints only the histograms of the area, in use and then free, without the totals. A pool with a
// null or empty name gets the substitute text.
void SM_custom_print_area_statistics(FILE* stream, SmPrintFn print, int32_t area) {
  if (!area_valid(area)) {
    SM_ask_area_name(area);
    return;
  }
  const char* pool_name = BSM_ask_pool_name(g_areas[area].pool);
  const char* name = pool_name && *pool_name ? pool_name : nullptr;
  histograms(stream, print, name ? name : "** Unknown name **", by_area, area, 0);
  histograms(stream, print, name ? name : "** Unknown name **", by_area, area, 1);
}

void SM_print_statistics() {
  SM_custom_print_statistics(nullptr, console_print);
  con::flush();
}

// The base storage manager's report goes through the same console_print, and so through the same
// line buffer, as the reports of this module.
void BSM_print_statistics() {
  BSM_custom_print_statistics(nullptr, console_print);
  con::flush();
}

// Sends the same line to the console and the log. The casts are required because the arguments are
// variadic and %lu expects an unsigned long, not an int32_t.
void SM_print_terse_statistics() {
  SmStatistics s;
  SM_ask_statistics(&s);
  const char* f = "Storage manager, bytes in use: %lu persistent %lu transient\n";
  console_print(nullptr, f, static_cast<unsigned long>(s.persistent_in_use),
                static_cast<unsigned long>(s.transient_in_use));
  lprintf(f, static_cast<unsigned long>(s.persistent_in_use),
          static_cast<unsigned long>(s.transient_in_use));
}

namespace {
void banner(const char* title) {
  std::string stars(72, '*');
  console_print(nullptr, "%s\n", stars.c_str());
  console_print(nullptr, "* %s\n", title);
  console_print(nullptr, "%s\n", stars.c_str());
  log_print(nullptr, "%s\n* %s\n%s\n", stars.c_str(), title, stars.c_str());
}
}  // namespace

// The caller tables that these reports read are always empty: only the banners appear.
void SM_print_top_allocators() { banner("Top allocators"); }
void SM_print_top_allocators_in_area(int32_t area) {
  std::string t = std::string("Top allocators in area ") + std::to_string(area);
  banner(t.c_str());
}
// Below the banner this report adds one real figure, the bytes in use in area 0; that line goes to
// the console only, while the banner is also logged.
void SM_print_top_transient_users() {
  banner("Top transient users");
  SmStatistics s;
  SM_ask_statistics(&s);
  console_print(nullptr, "* Total transient bytes in use: %lu \n", static_cast<unsigned long>(s.transient_in_use));
}
