// Code sets, the 8-bit conversion, the text routines, the debug tokens and the hash tables.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "syss/error/decode.h"
#include "syss/error/error.h"
#include "syss/no/text.h"
#include "syss/sm/sm.h"

namespace {

// Starts the storage, hash and text modules once for the whole program, then calls their routines
// directly and compares results with values worked out by hand. The tests share process-wide
// state: the session and file code sets, the error log stream and the stack debug settings, so a
// test that changes one sets it again before it ends. Calls expected to end the run go through
// EXPECT_EXIT, which executes them in a child process and matches the exit code and the text on
// standard error, leaving the parent's tables as they were.
class TextEnv : public ::testing::Environment {
 public:
  void SetUp() override {
    SM_init_module();
    RT_HASH_init_module();
    TEXT_init_module();
  }
};
// Registered while namespace-scope objects are initialised, so the environment exists before the
// tests are started; googletest takes ownership of the object and deletes it.
const auto* const g_env = ::testing::AddGlobalTestEnvironment(new TextEnv);

TEST(Codeset, CodePagesOfUserLocales) {
  // The territory counts, not just the language: en_US gives 437 and en_GB 850. The encoding
  // suffix may be missing, as in fr_FR. A page can be known and still have no code set: el_GR
  // gives 737, which maps to -1.
  struct Row { const char* locale; const char* page; int32_t codeset; } rows[] = {
      {"C", "437", 0},           {"en_US.UTF-8", "437", 0}, {"en_GB.UTF-8", "850", 1},
      {"de_DE.UTF-8", "850", 1}, {"fr_FR", "850", 1},       {"ru_RU.UTF-8", "866", 8},
      {"pl_PL.UTF-8", "852", 10}, {"he_IL.UTF-8", "862", 11}, {"ja_JP.UTF-8", "932", 3},
      {"el_GR.UTF-8", "737", -1},
  };
  for (const Row& r : rows) {
    EXPECT_STREQ(TEXT_oem_code_page(r.locale), r.page) << r.locale;
    EXPECT_EQ(TEXT_code_page_to_codeset(r.page), r.codeset) << r.locale;
  }
  EXPECT_EQ(TEXT_code_page_to_codeset("1252"), 1);
  EXPECT_EQ(TEXT_code_page_to_codeset("1250"), -1);
}

TEST(Codeset, NumbersStayInTheCLocale) {
  const char* text = nullptr;
  TEXT_cs_get_codeset(&text);
  ASSERT_NE(text, nullptr);
  // With a null second argument setlocale only asks. A numeric locale with a decimal comma would
  // make the snprintf below give "1,5".
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  char buf[16];
  std::snprintf(buf, sizeof buf, "%.1f", 1.5);
  EXPECT_STREQ(buf, "1.5");
}

TEST(Codeset, EightBitConversionOnlyFor8859_5To866) {
  // A writable array, because the read conversion changes the bytes in place. With both code sets
  // right, B0 becomes 80, EF stays EF, A1 becomes F0, and the ASCII z is untouched.
  char text[] = "\xB0\xEF\xA1z";  // capital A, small ya, capital IO in ISO 8859-5
  OM_set_session_codeset(8);
  OM_set_file_codeset(0);
  OM_convert_8bit_string_read(text);
  EXPECT_STREQ(text, "\xB0\xEF\xA1z");  // file code set not 5: unchanged
  OM_set_file_codeset(5);
  OM_convert_8bit_string_read(text);
  EXPECT_STREQ(text, "\x80\xEF\xF0z");  // code page 866
  char* back = OM_convert_8bit_string_write(text);
  EXPECT_STREQ(back, "\xB0\xEF\xA1z");
  OM_set_file_codeset(0);
  // This compares addresses, not text: when nothing is to be converted, the write routine hands
  // back its own argument, so the result can't be taken for a separate copy.
  EXPECT_EQ(OM_convert_8bit_string_write(text), text);
  // The session code set outlives the test, so 8 must not stay in force for the tests that follow.
  OM_set_session_codeset(-2);
}

TEST(Text, Routines) {
  // The literal is split because \xE9b would be read as one hexadecimal escape that swallows the
  // b.
  char* s = TEXT_init_string("a\xE9" "b");
  EXPECT_STREQ(s, "ab");  // the 8-bit byte is dropped
  s = TEXT_append(s, "cd");
  EXPECT_STREQ(s, "abcd");
  EXPECT_EQ(TEXT_strlen(nullptr), 0);
  // Truncation leaves its argument alone: s is still "abcd" afterwards, which is why "cd" is found
  // at 2 below.
  EXPECT_STREQ(TEXT_truncate(s, 2), "ab");
  EXPECT_STREQ(TEXT_truncate(s, 0), "");
  EXPECT_EQ(TEXT_find_string(s, "cd"), 2);
  EXPECT_EQ(TEXT_find_string(s, "x"), -1);
  EXPECT_EQ(TEXT_strcmp(nullptr, "a"), -1);
  EXPECT_EQ(TEXT_strcmp("b", "a"), 1);
  EXPECT_EQ(TEXT_strspn("aab", "a"), 2);
  EXPECT_EQ(TEXT_strcspn("aab", "b"), 2);
  EXPECT_STREQ(TEXT_skip_characters(s, 10), "");
  char* out = nullptr;
  EXPECT_EQ(TEXT_extract_characters(s, 1, 2, &out), 1);
  EXPECT_STREQ(out, "bc");
  // A failed extraction returns 0 and also sets the output pointer to null, overwriting the
  // earlier "bc".
  EXPECT_EQ(TEXT_extract_characters(s, 3, 2, &out), 0);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(TEXT_replace_ascii(s, 'a', 'z'), 0);
  EXPECT_STREQ(s, "zbcd");
  // By now s is "zbcd" and holds no 'a', yet the call still reports the non-ASCII replacement: the
  // new character is checked whether or not it would be used.
  EXPECT_EQ(TEXT_replace_ascii(s, 'a', '\xE9'), TEXT_NON_ASCII_REPLACE);
  EXPECT_DOUBLE_EQ(TEXT_ator("1.5"), 1.5);
  EXPECT_EQ(TEXT_atoi(nullptr), 0);
  EXPECT_STREQ(TEXT_format_string("%d-%s", 7, "x"), "7-x");
  EXPECT_FALSE(TEXT_error_raise_error(true));
  EXPECT_TRUE(TEXT_error_raise_error(false));
}

TEST(Text, CopiesCountsAndSingleCharacters) {
  char* c = TEXT_copy("copy");
  EXPECT_STREQ(c, "copy");
  char* none = TEXT_copy(nullptr);
  EXPECT_STREQ(none, "");
  EXPECT_EQ(TEXT_count_characters("four"), 4);
  EXPECT_EQ(TEXT_count_characters(nullptr), 0);
  char* l = TEXT_to_locale("same");
  EXPECT_STREQ(l, "same");
  EXPECT_NE(l, nullptr);
  EXPECT_TRUE(TEXT_is_ascii("plain"));
  EXPECT_FALSE(TEXT_is_ascii("caf\xE9"));
  bool found = false;
  // The first byte comes back as an unsigned value, 233, not as a negative char. The flag is what
  // tells an empty text from a real value, since the result for an empty text is 0.
  EXPECT_EQ(TEXT_to_rune("\xE9t\xE9", &found), 0xE9);
  EXPECT_TRUE(found);
  EXPECT_EQ(TEXT_to_rune("", &found), 0);
  EXPECT_FALSE(found);
  char cut[] = "abcdef";
  TEXT_null_terminate(cut, 3);
  EXPECT_STREQ(cut, "abc");
  // A negative length is treated as zero and empties the text.
  TEXT_null_terminate(cut, -2);
  EXPECT_STREQ(cut, "");
  TEXT_free(c);
  TEXT_free(none);
  TEXT_free(l);
}

TEST(Text, FontLibraryThatCannotBeFound) {
  FILE* saved = ERROR_system_log;
  FILE* log = std::tmpfile();
  // The log goes to a temporary file so that the messages can be read back. The first call fails
  // because the variable is unset, the second because its path doesn't open; both return, so the
  // two messages appear in that order.
  ERROR_system_log = log;
  unsetenv("VNRX_10_FILE");
  TEXT_cs_init_8bit();
  setenv("VNRX_10_FILE", "/nonexistent/fonts.lib", 1);
  TEXT_cs_init_8bit();
  unsetenv("VNRX_10_FILE");
  ERROR_system_log = saved;
  // A stream just written must be repositioned before it is read.
  std::rewind(log);
  char buf[256] = {};
  size_t got = std::fread(buf, 1, sizeof buf - 1, log);
  std::fclose(log);
  EXPECT_EQ(std::string(buf, got),
            "Error while translating VNRX_10_FILE variable \nError while opening Font File (File #10) \n");
}

TEST(Text, FormatStringLongerThanItsWorkAreaIsAnError) {
  std::string big(6000, 'x');
  EXPECT_EXIT(TEXT_format_string("%s", big.c_str()), ::testing::ExitedWithCode(1), "overwrote a buffer");
}

TEST(Text, DecodersAndDebugTokens) {
  EXPECT_STREQ(ERROR_decode(1510004), "The current locale is not yet supported by Varnolith\n");
  EXPECT_STREQ(ERROR_decode(1470010), "RT_HASH table does not have 3DVEC keys");
  EXPECT_EQ(RDEBUG_ask_flag("anything"), 2);
  EXPECT_EQ(RDEBUG_ask_hash_debug(), -7);
  // The count starts at 5 so that the 0 checked below must have been written by the call.
  RdebugList list{5, nullptr};
  RDEBUG_get_list(&list);
  EXPECT_EQ(list.count, 0);
}

TEST(Hash, KeyHashesAndBuckets) {
  // Weights 1, 91, 91^2, ... set back to 1 at every fifth character; positions from 1.
  EXPECT_EQ(RT_HASH_hash_key(0, "ab"), 1u + 91u * 2u);
  EXPECT_EQ(RT_HASH_hash_key(0, "a b"), 1u + 8281u * 2u);  // a blank counts 0
  // The letters count 1 to 6 and the sixth has weight 1 again: 1 + 2*91 + 3*8281 + 4*753571 +
  // 5*68574961 + 6 = 345914121.
  EXPECT_EQ(RT_HASH_hash_key(0, "abcdef"), 345914121u);
  int32_t w = 1234;
  EXPECT_EQ(RT_HASH_hash_key(1, &w), 1234u);
  // 183 * 0.6180339887 = 113.1002...: a tenth of 10 buckets.
  EXPECT_EQ(RT_HASH_bucket_of(183, 10), 1);
}

int g_deleted = 0;
void count_deletes(void*, void*, void*) { ++g_deleted; }
int by_text(const void* a, const void* b) { return std::strcmp(static_cast<const char*>(a), static_cast<const char*>(b)); }
// A visitor answers 1 to go on with the walk; the keys arrive as untyped pointers and are text
// here.
int collect(const void* key, void*, void* user) {
  static_cast<std::vector<std::string>*>(user)->push_back(static_cast<const char*>(key));
  return 1;
}

TEST(Hash, TextTableOperations) {
  RtHashTable* t = RT_HASH_create_table(0, 1, by_text, count_deletes, nullptr, 4, 1);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(RT_HASH_ask_bucket_count(t), 4);
  const char* names[] = {"pear", "apple", "fig", "kiwi", "plum", "date", "lime", "sloe"};
  int32_t v = 0;
  for (const char* n : names) {
    ++v;
    // The same variable is passed for each name. "fig" still gives 3 after v has reached 8, so the
    // table keeps the value and not the address.
    RT_HASH_add_key(t, n, &v);
  }
  EXPECT_EQ(RT_HASH_ask_number_of_keys(t), 8);
  int32_t got = 0;
  EXPECT_EQ(RT_HASH_find_key(t, "fig", &got), 1);
  EXPECT_EQ(got, 3);
  int32_t nine = 9;
  RT_HASH_add_key_quietly(t, "fig", &nine);  // replaces the data
  RT_HASH_find_key(t, "fig", &got);
  EXPECT_EQ(got, 9);
  RT_HASH_delete_key_quietly(t, "absent");
  RT_HASH_delete_key(t, "kiwi");
  // One deletion so far, for "kiwi": neither replacing the data of "fig" nor quietly deleting an
  // absent key called the delete function.
  EXPECT_EQ(g_deleted, 1);
  EXPECT_EQ(RT_HASH_is_key_present(t, "kiwi"), 0);
  std::vector<std::string> order;
  RT_HASH_iterate_sorted_table(t, collect, &order);
  EXPECT_EQ(order, (std::vector<std::string>{"apple", "date", "fig", "lime", "pear", "plum", "sloe"}));
  int n = 0;
  // The position of the walk is kept in the table, so it is rewound before the first
  // RT_HASH_get_next. Null outputs are accepted when just the count is wanted.
  RT_HASH_rewind_table(t);
  while (RT_HASH_get_next(t, nullptr, nullptr)) ++n;
  EXPECT_EQ(n, 7);
  RT_HASH_delete_table(t);
  // Deleting the table calls the delete function for the 7 keys left: 1 + 7 = 8.
  EXPECT_EQ(g_deleted, 8);
}

namespace {
int stop_at_second(const void*, void* data, void* user) {
  auto* seen = static_cast<std::vector<int32_t>*>(user);
  seen->push_back(*static_cast<int32_t*>(data));
  // Answers 1 after the first entry and 0 after the second, so exactly two of the five entries are
  // seen.
  return seen->size() < 2 ? 1 : 0;
}
}  // namespace

TEST(Hash, ChangedDataVisitorsThatStopAndStatistics) {
  RtHashTable* t = RT_HASH_create_table(4, 4, nullptr, nullptr, nullptr, 4, 2);
  EXPECT_EQ(RT_HASH_ask_key_type(t), 4);
  EXPECT_EQ(RT_HASH_ask_data_type(t), 4);
  EXPECT_EQ(RT_HASH_ask_bucket_count(t), 2);  // 4 keys expected / chains of 2
  for (int32_t k = 1; k <= 5; ++k) RT_HASH_add_key(t, &k, &k);
  int32_t key = 3, data = 30, got = 0;
  RT_HASH_change_data(t, &key, &data);
  RT_HASH_find_key(t, &key, &got);
  EXPECT_EQ(got, 30);
  std::vector<int32_t> seen;
  RT_HASH_iterate_table(t, stop_at_second, &seen);
  EXPECT_EQ(seen.size(), 2u);  // a visitor that answers 0 ends the walk
  FILE* saved = ERROR_system_log;
  FILE* log = std::tmpfile();
  ERROR_system_log = log;
  RT_HASH_print_statistics(t, true);
  // Put back before the temporary file is closed, or the global would point to a closed stream
  // when the failing call below reports its error.
  ERROR_system_log = saved;
  std::rewind(log);
  char buf[512] = {};
  size_t n = std::fread(buf, 1, sizeof buf - 1, log);
  std::fclose(log);
  std::string text(buf, n);
  EXPECT_NE(text.find("key type 4, data type 4, 5 keys in 2 buckets"), std::string::npos) << text;
  int32_t missing = 9;
  // Changing data needs a key that is present; an absent one ends the run and is not added.
  EXPECT_EXIT(RT_HASH_change_data(t, &missing, &data), ::testing::ExitedWithCode(1), "not in the table");
  RT_HASH_delete_table(t);
}

TEST(Text, StackDebugStateAndInertDebugTokens) {
  STKDBG_init_module();  // done by the storage manager's start already: no change
  EXPECT_EQ(STKDBG__global_state.values[0], 512);
  EXPECT_EQ(STKDBG__global_state.values[1], 0);
  EXPECT_EQ(STKDBG__global_state.values[2], 20);
  bool shredding = STKDBG__global_state.shredding;
  // Flipped from whatever it was and then restored, so the test depends on no particular starting
  // value.
  STKDBG_set_shredding_state(!shredding);
  EXPECT_EQ(STKDBG__global_state.shredding, !shredding);
  STKDBG_set_shredding_state(shredding);
  RDEBUG_register_token("SM");
  RDEBUG_set_flag("SM", 1);
  RDEBUG_init_debug_flags("SM");
  EXPECT_EQ(RDEBUG_ask_flag("SM"), 2);  // still not switched on
  RdebugList list{3, nullptr};
  RDEBUG_free_list(&list);
  EXPECT_EXIT(RDEBUG_get_list(nullptr), ::testing::ExitedWithCode(1), "Null list passed to RDEBUG module");
}

TEST(Hash, LongSearchesDoubleTheBuckets) {
  // Two buckets for 200 keys give chains of about 100, long enough for the searches to make the
  // table grow. The test asks for more than 2 buckets, not an exact number, and then checks that a
  // key still finds its data.
  RtHashTable* t = RT_HASH_create_table(1, 0, nullptr, nullptr, nullptr, 2, 1);
  for (int32_t k = 0; k < 200; ++k) RT_HASH_add_key(t, &k, &k);
  for (int32_t round = 0; round < 5; ++round)
    for (int32_t k = 0; k < 200; ++k) ASSERT_EQ(RT_HASH_is_key_present(t, &k), 1);
  EXPECT_GT(RT_HASH_ask_bucket_count(t), 2);
  int32_t d = 0, k = 150;
  EXPECT_EQ(RT_HASH_find_key(t, &k, &d), 1);
  EXPECT_EQ(d, 150);
  RT_HASH_delete_table(t);
}

TEST(Hash, BallOfDoubleVectorKeys) {
  RtHashTable* t = RT_HASH_create_table(3, 0, nullptr, nullptr, nullptr, 8, 2);
  double pts[][3] = {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {5, 5, 5}};
  int32_t d = 0;
  for (auto& p : pts) RT_HASH_add_key(t, p, &d);
  // Distances from the first point are 0, 1, 2 and about 8.66. Radius 1.5 takes in two points, the
  // centre included; radius 2.0 takes in three, so a point exactly on the surface counts. A null
  // last argument asks for the count alone.
  EXPECT_EQ(RT_HASH_ask_3d_ball(t, pts[0], 1.5, nullptr), 2);
  double* keys = nullptr;
  EXPECT_EQ(RT_HASH_ask_3d_ball(t, pts[0], 2.0, &keys), 3);
  ASSERT_NE(keys, nullptr);
  RT_HASH_delete_table(t);
}

TEST(Hash, ErrorsEndTheRun) {
  RtHashTable* t = RT_HASH_create_table(1, 0, nullptr, nullptr, nullptr, 8, 2);
  int32_t k = 1;
  RT_HASH_add_key(t, &k, &k);
  // Unlike RT_HASH_add_key_quietly, which replaces the data, this call treats a duplicate key as
  // fatal.
  EXPECT_EXIT(RT_HASH_add_key(t, &k, &k), ::testing::ExitedWithCode(1), "already");
  int32_t missing = 2;
  EXPECT_EXIT(RT_HASH_delete_key(t, &missing), ::testing::ExitedWithCode(1), "not in the table");
  // The table was created without a comparator, which is found before the visitor runs, so the
  // null user pointer is never used.
  EXPECT_EXIT(RT_HASH_iterate_sorted_table(t, collect, nullptr), ::testing::ExitedWithCode(1),
              "Asked to sort and iterate with no comparator present.");
  double p[3] = {0, 0, 0};
  EXPECT_EXIT(RT_HASH_ask_3d_ball(t, p, 1.0, nullptr), ::testing::ExitedWithCode(1),
              "RT_HASH_ask_3d_ball called on invalid table type: 1");
  RT_HASH_delete_table(t);
}

}  // namespace
