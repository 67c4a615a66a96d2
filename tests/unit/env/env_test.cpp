// Expansion of references, loading of definition files and the bookkeeping of lookups.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "syss/shar/env.h"
#include "syss/sm/sm.h"

namespace {

// Sets process environment variables and a temporary definition file, then checks what the lookup
// and expansion calls make of them. The SM module is started before the ENV module, once for the
// whole run. Variables and loaded definitions outlive the test that made them, so the tests use
// separate names and compare lookup counts as differences.
class EnvEnv : public ::testing::Environment {
 public:
  void SetUp() override {
    SM_init_module();
    ENV_init_module();
  }
};
// Registered during static initialisation, so it is in place before the tests run; the framework
// owns and deletes the object.
const auto* const g_env = ::testing::AddGlobalTestEnvironment(new EnvEnv);

// Copies the result before freeing it, and turns a null result into "(null)" so that rows can
// compare it as text.
std::string expand(const char* text, int32_t* status) {
  char* r = ENV_expand_name(text, status);
  std::string s = r ? std::string(r) : std::string("(null)");
  SM_free(r);
  return s;
}

TEST(Env, ExpansionOfReferences) {
  setenv("ENVT_A", "alpha", 1);
  setenv("ENVT_DOLLAR", "$ENVT_A!", 1);
  // An undefined name drops out and sets the status, yet text still comes back; an unclosed brace
  // gives null with status 0.
  struct Row { const char* in; const char* out; int32_t status; } rows[] = {
      {"plain", "plain", 0},
      {"$ENVT_A/x", "alpha/x", 0},
      {"${ENVT_A}x", "alphax", 0},
      {"a$ENVT_NONE-b", "a-b", ENV_NO_TRANSLATION},
      {"$ENVT_DOLLAR", "alpha!", 0},  // a value's own "$" is expanded in turn
      {"cost $", "cost ", ENV_NO_TRANSLATION},
      {"${ENVT_A", "(null)", 0},
  };
  for (const Row& r : rows) {
    int32_t st = -1;
    EXPECT_EQ(expand(r.in, &st), r.out) << r.in;
    EXPECT_EQ(st, r.status) << r.in;
  }
}

TEST(Env, ExpansionThatDoesNotEndGivesNone) {
  // This one grows by an "x" at each pass, while the next pair alternates without growing.
  setenv("ENVT_LOOP", "x$ENVT_LOOP", 1);
  setenv("ENVT_PING", "$ENVT_PONG", 1);
  setenv("ENVT_PONG", "$ENVT_PING", 1);
  int32_t st = 0;
  EXPECT_EQ(expand("$ENVT_LOOP", &st), "(null)");
  EXPECT_EQ(expand("$ENVT_PING", &st), "(null)");
}

TEST(Env, LoadFileAndLookupOrder) {
  EXPECT_EQ(ENV_load_file("/nonexistent/vnrx_env.dat"), ENV_FILE_NOT_FOUND);
  char path[] = "/tmp/envtestXXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  FILE* f = fdopen(fd, "w");
  // The unquoted value stops at the blank, giving "from"; adjacent quoted pieces join into "a bc".
  std::fputs("ENVT_FILE_ONLY = from file\nENVT_SHADOWED = file\nENVT_QUOTED = \"a b\"'c'\n", f);
  std::fclose(f);
  setenv("ENVT_SHADOWED", "environment", 1);
  EXPECT_EQ(ENV_load_file(path), 0);
  std::remove(path);
  EXPECT_STREQ(ENV_translate_variable("ENVT_FILE_ONLY"), "from");
  EXPECT_STREQ(ENV_translate_variable("ENVT_SHADOWED"), "environment");
  EXPECT_STREQ(ENV_translate_variable("ENVT_QUOTED"), "a bc");
  EXPECT_EQ(ENV_translate_variable("envt_file_only"), nullptr);  // case matters
  EXPECT_EQ(ENV_translate_variable(nullptr), nullptr);
  // Each name is recorded once.
  int32_t asked = ENV__ask_recorded_count(1);
  ENV_translate_variable("ENVT_NOWHERE");
  ENV_translate_variable("ENVT_NOWHERE");
  EXPECT_EQ(ENV__ask_recorded_count(1), asked + 1);
  // ENVT_SHADOWED was already looked up above, so asking again adds nothing.
  int32_t from_env = ENV__ask_recorded_count(0);
  ENV_translate_variable("ENVT_SHADOWED");
  EXPECT_EQ(ENV__ask_recorded_count(0), from_env);
}

TEST(Env, RootDirDefinedNowhereEndsTheRun) {
  unsetenv("VNRX_ROOT_DIR");
  // The exit happens in a child process, so the remaining tests still run.
  EXPECT_EXIT(ENV_translate_variable("VNRX_ROOT_DIR"), ::testing::ExitedWithCode(1),
              "You must set the value of VNRX_ROOT_DIR prior to running");
}

TEST(Env, SetVariable) {
  EXPECT_EQ(ENV_set_variable(nullptr, "x"), ENV_NULL_POINTER);
  EXPECT_EQ(ENV_set_variable("ENVT_SET", "value"), 0);
  EXPECT_STREQ(ENV_translate_variable("ENVT_SET"), "value");
}

}  // namespace
