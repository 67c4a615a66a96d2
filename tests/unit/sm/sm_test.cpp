// Storage manager and base storage manager: block spans, list rules, errors reported to a
// recording error routine, chunks going back to their pools, resizing and marks.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>

#include "syss/bsm/bsm.h"
#include "syss/sm/sm.h"

namespace {

// One call of the error routine, kept as it arrived. The tests compare the block address but don't
// follow it, since it often points at memory that was freed.
struct Reported {
  int32_t error;
  const void* block;
  int32_t number;
};
// Shared by the whole program: record() appends to it, and the Sm fixture empties it before a
// test. Many tests also clear it midway, so that an expected error isn't counted again later.
std::vector<Reported> g_reports;
// Returns normally after noting the error, so the failing SM_ call carries on and its return value
// can be checked as well.
void record(int32_t error, const void* block, int32_t number) { g_reports.push_back({error, block, number}); }

class SmEnv : public ::testing::Environment {
 public:
  // Runs once, before the first test. The storage manager then lives through the whole run, so
  // areas, marks and options left by one test are seen by the next. That is why several tests
  // compare counters before and after a step instead of expecting absolute numbers.
  void SetUp() override { ASSERT_TRUE(SM_init(record)); }
};
// The initializer registers the environment before main starts. Google Test owns the object from
// then on, so it must not be deleted here.
const auto* const g_env = ::testing::AddGlobalTestEnvironment(new SmEnv);

class Sm : public ::testing::Test {
 protected:
  void SetUp() override { g_reports.clear(); }
  // Gives 0 when nothing was reported. It doesn't clear the list: without a clear in between, an
  // older error can still answer a later check.
  int32_t last_error() const { return g_reports.empty() ? 0 : g_reports.back().error; }
  // Takes a fresh copy of the counters at every call, so a test must call it again after a change
  // to see the new figures.
  static SmAreaData data(int32_t area) {
    SmAreaData d{};
    SM__ask_area_internal_data(area, &d, nullptr, nullptr);
    return d;
  }
  static size_t pool_blocks(int32_t area) {
    size_t n = 0;
    BSM_ask_pool_statistics(SM_ask_bsm_pool(area), nullptr, nullptr, nullptr, nullptr, &n, nullptr, nullptr);
    return n;
  }
};

TEST_F(Sm, SpansOfRequests) {
  // Span: the smallest multiple of 8 holding the request and 8 bytes of tags, at least the
  // smallest block this host can keep on a free list (room for two pointers: 24).
  int32_t area = SM_create_area("span test", 4096);
  ASSERT_GE(area, 2);
  // Worked spans: 1 + 8 rounds up to 16 and is raised to the minimum of 24; 16 + 8 is 24 exactly;
  // 17 + 8 = 25 rounds up to 32; 1000 + 8 = 1008 is a multiple of 8 already.
  struct Row { int32_t n, span; } rows[] = {{1, 24}, {8, 24}, {16, 24}, {17, 32}, {24, 32}, {25, 40}, {1000, 1008}};
  for (const Row& r : rows) {
    int32_t before = data(area).with_overhead;
    void* p = SM_alloc_in_area(area, r.n);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 8, 0u);
    EXPECT_EQ(data(area).with_overhead - before, r.span) << r.n;
    // The length is the number of bytes asked for, not the rounded span.
    EXPECT_EQ(SM_length(p), r.n);
  }
  EXPECT_TRUE(g_reports.empty());
  SM_free_area(area);
}

// A request for nothing gives null quietly; a negative one also gives null but is reported, with
// the refused size as the number.
TEST_F(Sm, ZeroAndNegativeRequests) {
  EXPECT_EQ(SM_alloc_persistent(0), nullptr);
  EXPECT_TRUE(g_reports.empty());
  EXPECT_EQ(SM_alloc_persistent(-1), nullptr);
  ASSERT_EQ(g_reports.size(), 1u);
  EXPECT_EQ(g_reports[0].error, SM_BAD_SIZE);
  EXPECT_EQ(g_reports[0].number, -1);
}

TEST_F(Sm, ExactListsAndThePassedOverList) {
  int32_t area = SM_create_area("list test", 4096);
  void* a = SM_alloc_in_area(area, 40);  // span 48: room 40 when free
  // Stays in use behind a, so that freeing a leaves a hole of exactly 48 bytes instead of one
  // joined to the free rest of the chunk.
  void* guard = SM_alloc_in_area(area, 8);
  SM_free_in_area(area, a);
  // Room 32 or 24 would leave a rest too small for a free block: the block is passed over.
  void* b = SM_alloc_in_area(area, 32);
  // Room 32 needs a span of 40 and would leave 8 of the 48 bytes; room 24 needs 32 and would leave
  // 16. Both rests are below the smallest block of 24.
  void* c = SM_alloc_in_area(area, 24);
  EXPECT_NE(b, a);
  EXPECT_NE(c, a);
  // An exact fit takes it.
  void* d = SM_alloc_in_area(area, 40);
  EXPECT_EQ(d, a);
  SM_free_in_area(area, d);
  // Room 16 splits it and leaves a free block of room 16 behind the new block.
  void* e = SM_alloc_in_area(area, 16);
  // The span of 24 leaves 48 - 24 = 24 bytes, just enough for a free block of its own.
  EXPECT_EQ(e, a);
  void* f = SM_alloc_in_area(area, 16);
  // The rest begins one span behind the start of the hole, and its room of 16 fits this request
  // exactly.
  EXPECT_EQ(static_cast<char*>(f), static_cast<char*>(a) + 24);
  (void)guard;
  EXPECT_TRUE(g_reports.empty());
  SM_free_area(area);
}

TEST_F(Sm, FreeErrors) {
  void* p = SM_alloc(40);
  SM_free(p);
  EXPECT_TRUE(g_reports.empty());
  SM_free(p);
  EXPECT_EQ(last_error(), SM_ALREADY_FREE);
  EXPECT_EQ(g_reports.back().block, p);

  int32_t a4 = SM_create_area("area four", 4096);
  int32_t a5 = SM_create_area("area five", 4096);
  void* q = SM_alloc_in_area(a5, 100);
  // The refused call leaves q allocated, which the next two attempts to free it rely on.
  SM_free_in_area(a4, q);
  EXPECT_EQ(last_error(), SM_INCONSISTENT_FREE);
  SM_enable_general_free(a5, false);
  SM_free(q);
  EXPECT_EQ(last_error(), SM_FREE_DISABLED);
  SM_free_in_area(a5, q);  // the area's own free still works
  // The three reports are the double free, the wrong area and the disabled general free; the last
  // free of q added none.
  EXPECT_EQ(g_reports.size(), 3u);
  // An address that no pool holds is refused instead of being read.
  int local = 0;
  SM_free(&local);
  EXPECT_EQ(last_error(), SM_INVALID_ADDRESS);
  SM_free_area(a4);
  SM_free_area(a5);
}

TEST_F(Sm, SystemAreasAreRefused) {
  // Lambdas without captures convert to plain function pointers, so a table can hold the calls.
  // The rows with 77 need that area number to be unused, which holds because the tests free the
  // areas they create and freed numbers are given out again.
  struct Row { const char* what; void (*call)(); int32_t error; } rows[] = {
      {"free area 0", [] { SM_free_area(0); }, SM_SYSTEM_AREA},
      {"free area 1", [] { SM_free_area(1); }, SM_SYSTEM_AREA},
      {"alloc in area 0", [] { SM_alloc_in_area(0, 8); }, SM_SYSTEM_AREA},
      {"realloc in area 0", [] { SM_realloc_in_area(0, nullptr, 8); }, SM_SYSTEM_AREA},
      {"realloc in area 1", [] { SM_realloc_in_area(1, nullptr, 8); }, SM_SYSTEM_AREA},
      {"free unused area", [] { SM_free_area(77); }, SM_BAD_AREA},
      {"name of unused area", [] { SM_ask_area_name(77); }, SM_BAD_AREA},
      {"bad option", [] { SM_ask_option(5); }, SM_BAD_OPTION},
  };
  for (const Row& r : rows) {
    // Cleared for every row, so that a call which reports nothing can't pass on the error of the
    // row before.
    g_reports.clear();
    r.call();
    EXPECT_EQ(last_error(), r.error) << r.what;
  }
  g_reports.clear();
  void* p = SM_alloc_in_area(1, 8);  // area 1 is allowed
  EXPECT_NE(p, nullptr);
  EXPECT_EQ(SM_ask_area(p), 1);
  EXPECT_TRUE(g_reports.empty());
}

TEST_F(Sm, WholeChunksGoBackToThePool) {
  int32_t area = SM_create_area("chunk test", 4096);
  std::vector<void*> blocks;
  for (int i = 0; i < 50; ++i) blocks.push_back(SM_alloc_in_area(area, 1000));
  // A span of 1008 fits four times into 4096 bytes, so fifty blocks can't share one chunk of that
  // size.
  EXPECT_GT(pool_blocks(area), 1u);
  for (void* b : blocks) SM_free(b);
  EXPECT_EQ(pool_blocks(area), 0u);
  EXPECT_EQ(data(area).in_use, 0);
  EXPECT_EQ(data(area).n_frees, 50);
  // The transient area keeps its last chunk.
  void* t = SM_alloc(5000);
  SM_free(t);
  // Area 0 is shared by all tests, so transient blocks another test leaves in use could raise this
  // count.
  EXPECT_EQ(pool_blocks(0), 1u);
  EXPECT_TRUE(g_reports.empty());
  SM_free_area(area);
}

TEST_F(Sm, ResizingInPlaceAndMoving) {
  int32_t area = SM_create_area("resize test", 4096);
  char* p = static_cast<char*>(SM_alloc_in_area(area, 20));  // span 40
  // Nineteen letters and the terminator fill the 20 bytes, so the later string comparisons also
  // show that the whole old content was carried along.
  std::memcpy(p, "abcdefghijklmnopqrs", 20);
  EXPECT_EQ(SM_realloc_in_area(area, p, 25), p);  // same span: only the size word changes
  EXPECT_EQ(SM_length(p), 25);
  // The rest of the chunk is free behind it: growing keeps the address.
  EXPECT_EQ(SM_realloc_in_area(area, p, 200), p);
  EXPECT_STREQ(p, "abcdefghijklmnopqrs");
  // Takes the space right behind p, so growing in place is no longer possible. It also keeps the
  // old chunk in use, so the address p can still be looked up after the move.
  void* wall = SM_alloc_in_area(area, 8);
  char* q = static_cast<char*>(SM_realloc_in_area(area, p, 4000));  // must move now
  EXPECT_NE(q, p);
  EXPECT_STREQ(q, "abcdefghijklmnopqrs");
  EXPECT_EQ(SM_ask_type(p), 0);  // the old block is free
  EXPECT_EQ(last_error(), SM_FREE_BLOCK);
  g_reports.clear();
  // A block of another area is refused.
  SM_realloc_in_area(area, SM_alloc_persistent(8), 16);
  EXPECT_EQ(last_error(), SM_WRONG_AREA);
  (void)wall;
  SM_free_area(area);
}

TEST_F(Sm, TransientResizeKeepsItsPlaceInTheChain) {
  int32_t mark = SM_set_mark();
  char* a = static_cast<char*>(SM_alloc(10));
  void* b = SM_alloc(10);
  std::strcpy(a, "keep");
  // The move gives the block a new address, but it must still count as allocated after the mark,
  // or freeing to the mark would miss it.
  a = static_cast<char*>(SM_realloc(a, 5000));  // moves
  EXPECT_STREQ(a, "keep");
  EXPECT_EQ(SM_length(a), 5000);
  SmStatistics before;
  SM_ask_area_statistics(0, &before);
  SM_free_to_mark(mark);  // a, b and the mark itself
  SmStatistics after;
  SM_ask_area_statistics(0, &after);
  // The first snapshot was taken after the resize, so the freeing of the old copy of a isn't among
  // the three.
  EXPECT_EQ(after.transient_frees - before.transient_frees, 3);
  EXPECT_EQ(SM_ask_type(b), 0);
  // The single report comes from asking the type of the freed b; freeing to the mark reported
  // nothing.
  EXPECT_TRUE(g_reports.size() == 1 && g_reports[0].error == SM_FREE_BLOCK);
  g_reports.clear();
  SM_free_to_mark(mark);
  EXPECT_EQ(last_error(), SM_BAD_MARK);
}

TEST_F(Sm, AttachKeepsABlockAcrossFreeToMark) {
  int32_t outer = SM_set_mark();
  int32_t inner = SM_set_mark();
  void* keep = SM_alloc(64);
  void* lose = SM_alloc(64);
  // Without this step keep would be freed with lose, as both were allocated after the inner mark.
  SM_attach_to_mark(keep, outer);  // now older than the inner mark
  SM_free_to_mark(inner);
  EXPECT_EQ(SM_ask_type(keep), 2);
  EXPECT_TRUE(g_reports.empty());
  EXPECT_EQ(SM_ask_type(lose), 0);
  g_reports.clear();
  SM_attach_to_mark(SM_alloc_persistent(8), outer);
  EXPECT_EQ(last_error(), SM_PERSISTENT_BLOCK);
  // Takes keep along, because it was attached to the outer mark.
  SM_free_to_mark(outer);
  g_reports.clear();
  EXPECT_EQ(SM_ask_type(keep), 0);
}

TEST_F(Sm, AskAreaAndTypes) {
  // Null has answers of its own: area -2 and type 3, apart from the -1 and 0 given for a freed
  // block.
  EXPECT_EQ(SM_ask_area(nullptr), -2);
  EXPECT_EQ(SM_ask_type(nullptr), 3);
  void* t = SM_alloc(10);
  EXPECT_EQ(SM_ask_area(t), 0);
  EXPECT_EQ(SM_ask_type(t), 2);
  EXPECT_EQ(SM_length(t), 10);
  EXPECT_TRUE(SM_is_transient(t));
  SM_free(t);
  EXPECT_EQ(SM_ask_area(t), -1);
  EXPECT_EQ(last_error(), SM_FREE_BLOCK);
}

TEST_F(Sm, OptionsClearWithC) {
  SM_set_option(SM_OPTION_C, true);
  SM_set_option(SM_OPTION_P, true);
  SM_set_option(SM_OPTION_F, true);
  EXPECT_TRUE(SM_ask_option(SM_OPTION_F));
  // Switching C off takes P and F with it. It also leaves the options off for the tests that
  // follow, as they belong to the manager and not to an area.
  SM_set_option(SM_OPTION_C, false);
  EXPECT_FALSE(SM_ask_option(SM_OPTION_P));
  EXPECT_FALSE(SM_ask_option(SM_OPTION_F));
}

TEST_F(Sm, AreaTableGrowsAndSlotsAreReused) {
  std::vector<int32_t> areas;
  for (int i = 0; i < 300; ++i) areas.push_back(SM_create_area(("many " + std::to_string(i)).c_str(), 1));
  for (int32_t a : areas) ASSERT_GE(a, 2);
  // Read after the table has grown, so it shows that the late entries are in place.
  EXPECT_STREQ(SM_ask_area_name(areas[299]), "many 299");
  int32_t freed = areas[10];
  SM_free_area(freed);
  // The new area takes the number just given up, so the list still names 300 existing areas and
  // the loop below frees each of them once.
  EXPECT_EQ(SM_create_area("reused", 1), freed);
  for (int32_t a : areas) SM_free_area(a);
  EXPECT_TRUE(g_reports.empty());
}

TEST_F(Sm, MemalignAndStrings) {
  int32_t area = SM_create_area("align", 4096);
  for (int32_t al : {16, 64, 256}) {
    void* p = SM_memalign(area, al, 100);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % static_cast<uintptr_t>(al), 0u);
    EXPECT_EQ(SM_length(p), 100);
    std::memset(p, 0x5a, 100);
  }
  char* s = SM_string_copy_in_area(area, "abc");
  // At most two characters are appended: "abc" and "de". The result has to be taken over, because
  // growing may move the text.
  s = SM_string_nappend(s, "defgh", 2);
  EXPECT_STREQ(s, "abcde");
  char* t = SM_string_ncopy("transient", 5);
  t = SM_string_append(t, "!");
  EXPECT_STREQ(t, "trans!");
  EXPECT_EQ(SM_ask_type(t), 2);
  EXPECT_TRUE(g_reports.empty());
  SM_free_area(area);
}

TEST_F(Sm, ZeroFilledBlocksAndTextCopies) {
  auto* t = static_cast<unsigned char*>(SM_calloc(3, 5));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(SM_length(t), 15);
  EXPECT_EQ(SM_ask_type(t), 2);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(t[i], 0) << i;
  // Non-zero filling tells old bytes from added ones: after growing, byte 14 is the last old one
  // and byte 15 the first that must be zero.
  std::memset(t, 0x77, 15);
  // Growing zeroes only the bytes added; the old ones stay.
  t = static_cast<unsigned char*>(SM_crealloc(t, 600));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(SM_length(t), 600);
  EXPECT_EQ(t[14], 0x77);
  EXPECT_EQ(t[15], 0);
  EXPECT_EQ(t[599], 0);
  auto* p = static_cast<unsigned char*>(SM_calloc_persistent(2, 4));
  EXPECT_EQ(SM_ask_area(p), SM_PERSISTENT_AREA);
  std::memset(p, 0x11, 8);
  p = static_cast<unsigned char*>(SM_crealloc_persistent(p, 12));
  EXPECT_EQ(p[7], 0x11);
  EXPECT_EQ(p[8], 0);
  EXPECT_EQ(p[11], 0);

  char* c = SM_string_copy("abc");
  EXPECT_STREQ(c, "abc");
  // Three characters and the terminator.
  EXPECT_EQ(SM_length(c), 4);
  EXPECT_EQ(SM_ask_type(c), 2);
  char* cp = SM_string_copy_persistent("kept");
  EXPECT_EQ(SM_ask_area(cp), SM_PERSISTENT_AREA);
  char* np = SM_string_ncopy_persistent("abcdef", 3);
  EXPECT_STREQ(np, "abc");
  // A persistent text stays persistent when it grows.
  np = SM_string_append(np, "xyz");
  EXPECT_STREQ(np, "abcxyz");
  EXPECT_EQ(SM_ask_area(np), SM_PERSISTENT_AREA);
  // Copying a null text gives null and is not an error, as the empty report list below confirms.
  EXPECT_EQ(SM_string_copy(nullptr), nullptr);
  EXPECT_TRUE(g_reports.empty());
  SM_free(t);
  SM_free(c);
  SM_free(p);
  SM_free(cp);
  SM_free(np);
}

TEST_F(Sm, MarksAndTheBlocksAttachedToThem) {
  int32_t m1 = SM_set_mark();
  void* a = SM_alloc(8);
  int32_t m2 = SM_set_mark();
  void* b = SM_alloc(8);
  void* c = SM_alloc(8);
  // Marks are numbered in sequence, and the blocks allocated between them use up no numbers.
  EXPECT_EQ(m2, m1 + 1);
  SM_attach_to_same_mark(c, a);  // c now stands beside a, older than m2
  SM_free_to_mark(m2);           // b and the mark itself
  EXPECT_EQ(SM_ask_type(c), 2);
  EXPECT_EQ(SM_ask_type(a), 2);
  EXPECT_TRUE(g_reports.empty());
  EXPECT_EQ(SM_ask_type(b), 0);
  EXPECT_EQ(last_error(), SM_FREE_BLOCK);
  g_reports.clear();
  int32_t m3 = SM_set_mark();
  void* d = SM_alloc(8);
  void* e = SM_alloc(8);
  // With m2 already gone, the mark before m3 is m1, so freeing to m3 takes d and leaves e.
  SM_attach_to_previous_mark(e);  // e belongs to the mark before m3 now
  SM_free_to_mark(m3);
  EXPECT_EQ(SM_ask_type(e), 2);
  EXPECT_TRUE(g_reports.empty());
  EXPECT_EQ(SM_ask_type(d), 0);
  g_reports.clear();
  // Attaching a block that is not transient, or to a mark that is gone.
  SM_attach_to_same_mark(SM_alloc_persistent(8), a);
  EXPECT_EQ(last_error(), SM_PERSISTENT_BLOCK);
  SM_attach_to_mark(a, m3);
  EXPECT_EQ(last_error(), SM_BAD_MARK);
  g_reports.clear();
  // Everything transient goes, the marks with it.
  SmStatistics before, after;
  SM_ask_area_statistics(0, &before);
  SM_free_all_transient();
  SM_ask_area_statistics(0, &after);
  // A lower bound, since transient blocks left by other tests are freed here too and would be
  // counted.
  EXPECT_GE(after.transient_frees - before.transient_frees, 4);  // a, c, e and m1
  EXPECT_EQ(after.transient_in_use, 0);
  EXPECT_TRUE(g_reports.empty());
  SM_free_to_mark(m1);
  EXPECT_EQ(last_error(), SM_BAD_MARK);
  g_reports.clear();
  // No mark is left after everything transient was freed, so even a fresh transient block has
  // nothing to be attached to.
  SM_attach_to_previous_mark(SM_alloc(8));
  EXPECT_EQ(last_error(), SM_BAD_MARK);
}

TEST_F(Sm, FreeAllInAreaEmptiesItAndStartsItsGrowthAgain) {
  int32_t area = SM_create_area("emptied", 4096);
  // Noted while the area is still empty, because the growth may change as chunks are added.
  // Emptying the area has to bring this value back.
  int32_t initial = data(area).growth;
  for (int i = 0; i < 40; ++i) SM_alloc_in_area(area, 2000);
  EXPECT_GT(pool_blocks(area), 1u);
  SM_free_all_in_area(area);
  EXPECT_EQ(data(area).in_use, 0);
  EXPECT_EQ(data(area).with_overhead, 0);
  // Freeing everything at once counts one free per block, as if the forty had been freed singly.
  EXPECT_EQ(data(area).n_frees, data(area).n_allocs);
  EXPECT_EQ(pool_blocks(area), 0u);
  EXPECT_EQ(data(area).growth, initial);
  // Unlike a freed area, an emptied one stays valid and can be allocated from at once.
  EXPECT_NE(SM_alloc_in_area(area, 100), nullptr);
  EXPECT_TRUE(g_reports.empty());
  SM_free_all_in_area(SM_PERSISTENT_AREA);
  EXPECT_EQ(last_error(), SM_SYSTEM_AREA);
  SM_free_area(area);
  g_reports.clear();
  SM_free_all_in_area(area);
  EXPECT_EQ(last_error(), SM_BAD_AREA);
}

TEST_F(Sm, InertEnquiries) {
  EXPECT_TRUE(SM_ask_check_on_free());
  SM_set_check_on_free();
  EXPECT_FALSE(SM_ask_check_on_free());
  // The arrays start with values other than null and 0, so the checks show that the call really
  // wrote its empty result.
  void* callers[2] = {&callers, &callers};
  int32_t blocks[2] = {5, 5}, bytes[2] = {5, 5};
  SM_ask_top_allocators(2, callers, blocks, bytes);
  EXPECT_EQ(callers[1], nullptr);
  EXPECT_EQ(blocks[1], 0);
  EXPECT_EQ(bytes[1], 0);
  blocks[0] = 5;
  // Null may be passed for the arrays that are not wanted.
  SM_ask_top_size_allocators(1, nullptr, blocks, nullptr);
  EXPECT_EQ(blocks[0], 0);
  SM_reset_allocator();
  SM_zero_allocators();
  EXPECT_TRUE(g_reports.empty());
  // Another error routine takes the reports while it is installed.
  static int32_t other_error = 0;
  // The lambda must convert to a plain function pointer and so can't capture; it can write
  // other_error because that variable is static.
  SmErrorRoutine previous = SM_change_error_handler([](int32_t error, const void*, int32_t) { other_error = error; });
  EXPECT_EQ(previous, record);
  SM_alloc(-5);
  EXPECT_EQ(other_error, SM_BAD_SIZE);
  EXPECT_TRUE(g_reports.empty());
  // The routine is shared by the whole program: left in place, the lambda would keep later errors
  // out of g_reports.
  SM_change_error_handler(previous);
}

TEST_F(Sm, IntegrityChecks) {
  int32_t area = SM_create_area("checked", 4096);
  std::vector<char*> blocks;
  for (int i = 1; i < 40; ++i) blocks.push_back(static_cast<char*>(SM_alloc_in_area(area, i * 7)));
  // Frees indexes 0, 3, 6 and so on, so blocks[1] is still in use and blocks[3] lies on a free
  // list for the two kinds of damage below.
  for (size_t i = 0; i < blocks.size(); i += 3) SM_free(blocks[i]);
  void* t = SM_alloc(100);
  SM_validate_all();
  EXPECT_TRUE(g_reports.empty());
  // An overwritten trailer of a block in use.
  char* victim = blocks[1];
  // The request and 8 bytes of tags, rounded up to a multiple of 8. Here the length is 14: 14 + 15
  // = 29, cut down to 24. The trailer then lies at offset 24 - 8 = 16.
  int32_t span = (SM_length(victim) + 15) & ~7;
  int32_t saved;
  std::memcpy(&saved, victim + span - 8, 4);
  int32_t bad = 12345;
  std::memcpy(victim + span - 8, &bad, 4);
  SM_validate(victim);
  EXPECT_EQ(last_error(), SM_BAD_TRAILER);
  EXPECT_EQ(g_reports.back().number, 12345);
  // Put back before going on, or the later check of all areas would report this block again.
  std::memcpy(victim + span - 8, &saved, 4);
  g_reports.clear();
  // A broken free-list link.
  char* freed = blocks[3];
  void* saved_link;
  // A free block keeps its two list pointers in the room the caller used before; this is the
  // second of them.
  std::memcpy(&saved_link, freed + sizeof(void*), sizeof(void*));
  // Makes the block point to itself, a link that can't agree with its neighbours in the list.
  void* junk = freed;
  std::memcpy(freed + sizeof(void*), &junk, sizeof(void*));
  SM_validate_all();
  EXPECT_EQ(last_error(), SM_FREE_CHAIN_CORRUPT);
  // The link must be whole again before more blocks are freed, since freeing works on these lists.
  std::memcpy(freed + sizeof(void*), &saved_link, sizeof(void*));
  g_reports.clear();
  SM_free(t);
  SM_validate_all();
  EXPECT_TRUE(g_reports.empty());
  SM_free_area(area);
}

std::string g_printed;
// Has the form of fprintf, so it can be handed over as the print routine. It ignores the stream,
// which lets the tests pass null. A single piece over 511 characters would be cut in g_printed,
// while the returned count is still the full length.
int capture(FILE*, const char* format, ...) {
  char buf[512];
  va_list a;
  va_start(a, format);
  int n = std::vsnprintf(buf, sizeof buf, format, a);
  va_end(a);
  g_printed += buf;
  return n;
}

TEST_F(Sm, AreaHistograms) {
  int32_t area = SM_create_area("hist", 4096);
  SM_alloc_in_area(area, 10);
  SM_alloc_in_area(area, 20);
  SM_alloc_in_area(area, 300);
  g_printed.clear();
  SM_custom_print_area_statistics(nullptr, capture, area);
  // Doubling buckets for the blocks in use: printing stops at the bucket holding the
  // largest block, whose closing entry names that size.
  const char* doubling =
      "hist in use memory\n"
      "      0-      3:    0       4-      7:    0       8-     15:    1      16-     31:    1 \n"
      "     32-     63:    0      64-    127:    0     128-    255:    0     256-    300:    1\n\n";
  EXPECT_NE(g_printed.find(doubling), std::string::npos) << g_printed;
  // Linear buckets: 300 falls into the last bucket (252 and up).
  EXPECT_NE(g_printed.find("    248-    251:    0     252-    300:    1\n\n"), std::string::npos);
  // Lower bounds of the buckets: 10 falls into 0 to 15, 20 into 16 to 63, and 300 into the open
  // last one from 64.
  int32_t bounds[3] = {0, 16, 64};
  int32_t counts[3];
  int32_t largest = 0;
  SM_ask_area_current_usage(3, bounds, counts, &largest, area, 0);
  EXPECT_EQ(counts[0], 1);
  EXPECT_EQ(counts[1], 1);
  EXPECT_EQ(counts[2], 1);
  EXPECT_EQ(largest, 300);
  SmStatistics s;
  SM_ask_area_statistics(area, &s);
  // The bytes asked for, 10 + 20 + 300, without tags or rounding.
  EXPECT_EQ(s.persistent_in_use, 330);
  EXPECT_EQ(s.persistent_allocs, 3);
  EXPECT_EQ(s.persistent_from_bsm, 4096);
  SM_free_area(area);
}

TEST(SmEmptyHistogram, OnlyTheClosingEntry) {
  int32_t area = SM_create_area("empty", 4096);
  g_printed.clear();
  SM_custom_print_area_statistics(nullptr, capture, area);
  // With no blocks the largest size is 0, so the closing entry covers 0 to 0 with a count of 0.
  EXPECT_NE(g_printed.find("empty in use memory\n      0-      0:    0\n\n"), std::string::npos) << g_printed;
  SM_free_area(area);
}

TEST(Bsm, PoolsCacheAndLocate) {
  int32_t pool = BSM_create_pool("a pool name of forty characters, exactly");
  ASSERT_GE(pool, 2);
  // The name is cut to its first 31 characters.
  EXPECT_STREQ(BSM_ask_pool_name(pool), "a pool name of forty characters");
  int32_t st = -1;
  void* a = BSM_pool_alloc(pool, 65536, &st);
  EXPECT_EQ(st, 0);
  int32_t entry = -1;
  EXPECT_EQ(BSM_pool_locate(static_cast<char*>(a) + 100, &entry), pool);
  // The end is exclusive: the address one past the last byte no longer belongs to the block.
  EXPECT_EQ(BSM_pool_locate(static_cast<char*>(a) + 65536, &entry), -1);
  // Locating works from any address inside a block, but freeing needs its exact start; the refused
  // call leaves a allocated.
  EXPECT_EQ(BSM_free(static_cast<char*>(a) + 8), BSM_NO_SUCH_BLOCK);
  EXPECT_EQ(BSM_free(a), 0);
  void* b = BSM_pool_alloc(pool, 65536, &st);
  EXPECT_EQ(b, a);  // the cached block of 1 MB or less is reused
  size_t got = 0;
  void* c = BSM_pool_alloc_block(pool, 10, &got, &st);
  EXPECT_NE(c, nullptr);
  // A request for 10 bytes is raised to a whole megabyte, and the size really given comes back in
  // got.
  EXPECT_EQ(got, BSM_MEGABYTE);
  EXPECT_EQ(BSM_free_pool(0, true), BSM_BAD_POOL);
  EXPECT_EQ(BSM_free_pool(1, true), BSM_BAD_POOL);
  size_t n_blocks = 9;
  // The pool can be freed while b and c are still allocated from it; afterwards its number is
  // refused.
  EXPECT_EQ(BSM_free_pool(pool, true), 0);
  EXPECT_EQ(BSM_ask_pool_statistics(pool, nullptr, nullptr, nullptr, nullptr, &n_blocks, nullptr, nullptr), BSM_BAD_POOL);
  EXPECT_EQ(BSM_ask_pool_name(pool), nullptr);
}

TEST(Bsm, AddressHash) {
  // (address / 8 * 0x9E3779B7) mod 2^32, then mod n.
  const void* p = reinterpret_cast<const void*>(uintptr_t{80});
  // For address 80: 80 / 8 = 10, and 10 * 2654435767 mod 2^32 = 774553894, so the hash for 1000
  // places is 894. The product is formed in 64 bits and the cast takes the remainder.
  EXPECT_EQ(MACH_hash_address_unbounded(p), static_cast<uint32_t>(10ull * 0x9E3779B7ull));
  EXPECT_EQ(MACH_hash_address(p, 1000), static_cast<uint32_t>(10ull * 0x9E3779B7ull) % 1000);
  EXPECT_TRUE(MACH_test_alignment(p, 16));
  // 80 is 5 * 16, but leaves 16 when divided by 32.
  EXPECT_FALSE(MACH_test_alignment(p, 32));
}

}  // namespace
