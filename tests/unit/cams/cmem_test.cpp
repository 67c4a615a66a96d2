// Memory pools: names, zeroed blocks, freeing whole pools and single blocks, the active pool.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "cams/cmem.h"

namespace {

TEST(Cmem, PoolNamesAndGrowth) {
  CMEM_pool* p = CMEM_create_pool(32, "CLF_clcntrl", 12, "driver.cpp");
  ASSERT_NE(p, nullptr);
  EXPECT_STREQ(p->area_name, "CAM:CLF_clcntrl");
  EXPECT_EQ(p->size_kb, 32);
  EXPECT_EQ(p->source_line, 12);
  EXPECT_STREQ(p->source_file, "driver.cpp");
  CMEM_free_pool(p, 0, "");
  // Without a name: the last 32 characters of the source file name; at least 8 KB.
  const char* file = "/a/very/long/directory/name/for/the/source/file.cpp";
  CMEM_pool* q = CMEM_create_pool(2, nullptr, 1, file);
  EXPECT_EQ(std::string(q->area_name), std::string("CAM:") + (file + std::strlen(file) - 32));
  EXPECT_EQ(q->size_kb, 8);
  CMEM_free_pool(q, 0, "");
  CMEM_free_pool(nullptr, 0, "");  // ignored
}

TEST(Cmem, BlocksAreZeroedAndFreedWithThePool) {
  CMEM_pool* p = CMEM_create_pool(8, "t", 0, "");
  int32_t base = CMEM_pool_block_count(p);
  auto* a = static_cast<unsigned char*>(CMEM_pool_calloc(p, 10, 100, 0, ""));
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(a[i], 0);
  std::memset(a, 7, 1000);
  void* b = CMEM_pool_calloc(p, 1, 16, 0, "");
  EXPECT_EQ(CMEM_pool_block_count(p), base + 2);
  CMEM_free(b, 0, "");
  EXPECT_EQ(CMEM_pool_block_count(p), base + 1);
  auto* c = static_cast<unsigned char*>(CMEM_pool_realloc(a, 2000, 0, ""));
  EXPECT_EQ(c[999], 7);
  EXPECT_EQ(CMEM_pool_block_count(p), base + 1);
  void* d = CMEM_private_alloc_in_same_pool(c, 8, 0, "");
  EXPECT_NE(d, nullptr);
  EXPECT_EQ(CMEM_pool_block_count(p), base + 2);
  CMEM_free_pool(p, 0, "");  // frees every block (checked by the sanitizer build)
  // Persistent blocks: from a null pool, resized, freed one by one.
  auto* e = static_cast<char*>(CMEM_pool_calloc(nullptr, 4, 4, 0, ""));
  e[0] = 'x';
  e = static_cast<char*>(CMEM_realloc(e, 64, 0, ""));
  EXPECT_EQ(e[0], 'x');
  CMEM_free(e, 0, "");
}

// Blocks come from chunks of the growth step; a block larger than the step gets a chunk of
// its own. Blocks never overlap, are 8-byte aligned and zeroed, across chunk boundaries too.
TEST(Cmem, BlocksAcrossChunksDoNotOverlap) {
  CMEM_pool* p = CMEM_create_pool(8, "chunks", 0, "");
  int32_t base = CMEM_pool_block_count(p);
  const size_t sizes[] = {168, 1, 8191, 40000, 7, 168, 8192, 3, 100000, 168};
  unsigned char* blocks[200];
  size_t n = 0;
  for (int round = 0; round < 20; ++round)
    for (size_t s : sizes) {
      auto* b = static_cast<unsigned char*>(CMEM_pool_calloc(p, 1, s, 0, ""));
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % 8, 0u);
      for (size_t i = 0; i < s; ++i) ASSERT_EQ(b[i], 0) << s;
      std::memset(b, static_cast<int>(n & 0xff), s);
      blocks[n++] = b;
    }
  EXPECT_EQ(CMEM_pool_block_count(p), base + 200);
  for (size_t k = 0; k < n; ++k) {
    size_t s = sizes[k % 10];
    for (size_t i = 0; i < s; ++i) ASSERT_EQ(blocks[k][i], k & 0xff) << k;
  }
  CMEM_free_pool(p, 0, "");
}

TEST(Cmem, ActivePool) {
  CMEM_pool* p = CMEM_create_pool(8, "active", 0, "");
  CMEM_set_active_pool(p, 0, "");
  EXPECT_EQ(CMEM_ask_active_pool(), p);
  CMEM_free_pool(p, 0, "");
  EXPECT_EQ(CMEM_ask_active_pool(), nullptr);  // freeing the active pool clears it
  CMEM_pool* q = CMEM_create_pool(8, "other", 0, "");
  CMEM_set_active_pool(q, 0, "");
  CMEM_clear_active_pool();
  EXPECT_EQ(CMEM_ask_active_pool(), nullptr);
  CMEM_free_pool(q, 0, "");
}

TEST(CmemDeathTest, InvalidActivePoolRaisesError920) {
  CMEM_pool bad{};
  EXPECT_DEATH(CMEM_set_active_pool(&bad, 0, ""), "Trying to set the active pool to an invalid pool");
}

TEST(CmemDeathTest, PersistentBlockHasNoPool) {
  void* e = CMEM_calloc(1, 8, 0, "");
  EXPECT_DEATH(CMEM_private_alloc_in_same_pool(e, 8, 0, ""), "not in a pool");
  CMEM_free(e, 0, "");
}

}  // namespace
