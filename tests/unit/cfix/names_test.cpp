// Operating-system layer: specifications by flags, the options of VNRX_OPTION, unique
// names and the mapping of C-library errors.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "syss/cfix/fm.h"

namespace {

// Restarts the layer with the given VNRX_OPTION (nullptr: none) and logical directories.
void restart(const char* option) {
  int32_t st = 0;
  // The layer goes down before the environment changes, so that fm1900 below starts with the new
  // settings. The status of this stop is not looked at.
  fm1901(st);
  if (option) setenv("VNRX_OPTION", option, 1);
  else unsetenv("VNRX_OPTION");
  // With "/" as the current directory, relative names in the cases resolve from the root: "a/b/c"
  // gives "/a/b/c".
  setenv("cwd", "/", 1);
  setenv("VNRX_LIB1", "/lib/one", 1);
  // The trailing slash is deliberate input: "!m" must still give "/lib/two/m" with a single slash,
  // as "$m" does from a directory without one.
  setenv("VNRX_LIB2", "/lib/two/", 1);
  setenv("VNRX_UTIL", "/util", 1);
  unsetenv("MB_CHARS");
  fm1900(st);
  // A failed ASSERT returns from restart alone; the calling test goes on.
  ASSERT_EQ(st, 0);
}

// One call of udSetSpec and what it must give. A null second, result or second_out means that
// string is not filled or not compared.
struct SpecCase {
  const char* name;
  int32_t type;
  int32_t flags;
  const char* second;
  // Negative means refused. Zero or above is success and may carry an answer: 1 for a wildcard in
  // the name, 21 or 49 for the type found from the extension.
  int32_t status;
  const char* result;
  const char* second_out;
};

TEST(SetSpec, ResolvesByFlags) {
  restart(nullptr);
  const SpecCase cases[] = {
      {"PART", 26, UD_ADD_EXT, nullptr, 0, "PART.mdf", nullptr},
      {"PART   ", 26, UD_ADD_EXT, nullptr, 0, "PART.mdf", nullptr},
      {" PART", 26, UD_ADD_EXT, nullptr, -5, nullptr, nullptr},
      {"part.MDF", 26, UD_REMOVE_EXT, nullptr, 0, "part", nullptr},
      {"a/b/c", 0, UD_FULL, nullptr, 0, "/a/b/c", nullptr},
      {"a/../../b", 0, UD_FULL, nullptr, 0, "/../b", nullptr},
      {"./x", 0, UD_FULL, nullptr, 0, "/x", nullptr},
      {"$m", 0, UD_FULL, nullptr, 0, "/lib/one/m", nullptr},
      {"!m", 0, UD_FULL, nullptr, 0, "/lib/two/m", nullptr},
      {"$m", 0, UD_NUL, nullptr, 0, "/lib/one/m", nullptr},
      {"$m", 0, 0, nullptr, 0, "$m", nullptr},
      {"//srv\\\\share", 0, 0, nullptr, 0, "/srv/share", nullptr},
      {"d/e/f.mdf", 26, UD_SPLIT, nullptr, 0, "d/e", "f.mdf"},
      {"d", 26, UD_MERGE | UD_ADD_EXT, "sub/f", 0, "d/sub/f.mdf", nullptr},
      {"", 0, 0, nullptr, -5, nullptr, nullptr},
      {"", 0, UD_EMPTY_OK, nullptr, 0, "", nullptr},
      {"", 100, 0, nullptr, 0, "", nullptr},
      {"a*/b", 0, UD_WILDCARDS, nullptr, -5, nullptr, nullptr},
      {"a/b?", 0, UD_WILDCARDS, nullptr, 1, "a/b?", nullptr},
      {"x.clf", 0, UD_TYPE_FROM_EXT, nullptr, 21, "x.clf", nullptr},
      {"x.CLS", 0, UD_TYPE_FROM_EXT, nullptr, 49, "x.CLS", nullptr},
      {"x.abc", 0, UD_TYPE_FROM_EXT, nullptr, 0, "x.abc", nullptr},
      {"x", 629, UD_ADD_EXT, nullptr, 0, "x", nullptr},  // above 128 after 500: type 0
      {"caf\xc3\xa9", 0, 0, nullptr, -5, nullptr, nullptr},
  };
  for (const SpecCase& c : cases) {
    // Fresh strings for each case, so that a call which writes nothing can't pass on the result of
    // the case before.
    cmsg result, second;
    if (c.second) {
      second.length = static_cast<int32_t>(std::strlen(c.second));
      std::memcpy(second.chars, c.second, static_cast<size_t>(second.length));
    }
    int32_t st = udSetSpec(c.name, c.type, c.flags, result, &second);
    EXPECT_EQ(st, c.status) << c.name;
    if (c.result && st >= 0) {
      EXPECT_EQ(result.str(), c.result) << c.name;
    }
    if (c.second_out) {
      EXPECT_EQ(second.str(), c.second_out) << c.name;
    }
  }
  // A specification longer than 132 characters is refused.
  std::string deep;
  // Five pieces of 30 characters make 150, and the "x" added in the call makes 151.
  for (int i = 0; i < 5; ++i) deep += std::string(29, 'd') + "/";
  cmsg r;
  EXPECT_EQ(udSetSpec(deep + "x", 0, 0, r, nullptr), -5);
}

TEST(SetSpec, CaseOptionsAndNoCaseTypes) {
  // This option raises the name and its added extension but leaves the directory part as typed.
  restart("-hiname");
  cmsg r;
  EXPECT_EQ(udSetSpec("dir/name", 21, UD_ADD_EXT, r, nullptr), 0);
  EXPECT_EQ(r.str(), "dir/NAME.CLF");
  // 521 is type 21 plus 500: the same extension, but the case option no longer applies.
  EXPECT_EQ(udSetSpec("dir/name", 521, UD_ADD_EXT, r, nullptr), 0);
  EXPECT_EQ(r.str(), "dir/name.clf");
  restart("--lower--upper");  // UPPER goes before LOWER
  EXPECT_EQ(udSetSpec("Dir/Name", 0, 0, r, nullptr), 0);
  EXPECT_EQ(r.str(), "DIR/NAME");
  // The layer's state is global to the process, so the options are cleared for the tests that
  // follow.
  restart(nullptr);
}

TEST(Options, WordsOfVnrxOption) {
  restart("-upper -prefix=#");
  EXPECT_TRUE(cfiCom.flags & CFI_UPPER);
  // One character after -prefix= replaces the first prefix alone; the second keeps its default.
  EXPECT_EQ(cfiCom.prefix[0], '#');
  EXPECT_EQ(cfiCom.prefix[1], '!');
  restart("-PREFIX=#&>");
  EXPECT_EQ(std::string(cfiCom.prefix, 3), "#&>");
  // -UPPERCASE is not accepted as a longer form of -upper, whereas the "x" before 1500 does not
  // stop the number from being read.
  restart("-prefix=a/ -UPPERCASE -debug=x1500 -purgekeep=3 -osedit");
  EXPECT_EQ(std::string(cfiCom.prefix, 3), "$!>");  // a letter and '/' are not taken
  EXPECT_FALSE(cfiCom.flags & CFI_UPPER);
  EXPECT_EQ(cfiCom.debug_routine, 1500);
  EXPECT_EQ(cfiCom.purge_count, 3);
  EXPECT_TRUE(cfiCom.flags & CFI_OSEDIT);
  int32_t v = 0, st = 0;
  restart("-loname -hiname");
  fm1920(23, v, st);
  // Opposite options do not cancel each other here: both bits stay set.
  EXPECT_EQ(v, CFI_HINAME | CFI_LONAME);
  restart(nullptr);
}

TEST(Options, MbCharsSplitsAtSlashOnlyAndDropsTheCaseOptions) {
  restart("-upper");
  setenv("MB_CHARS", "1", 1);
  // MB_CHARS was set after the layer started, so it takes this call for the new value to count.
  udResetMbChars();
  cmsg r;
  // Without MB_CHARS the backslash would become a slash and the two bytes above 127 would be
  // refused with -5, as in the cases of ResolvesByFlags.
  EXPECT_EQ(udSetSpec("a\\b/c\xc3\xa9", 0, 0, r, nullptr), 0);
  EXPECT_EQ(r.str(), "a\\b/c\xc3\xa9");
  EXPECT_FALSE(cfiCom.flags & CFI_UPPER);
  unsetenv("MB_CHARS");
  udResetMbChars();
  restart(nullptr);
}

TEST(Unique, NamesCountUpInBaseThirtySix) {
  restart(nullptr);
  setenv("LOGNAME", "tester", 1);
  cmsg a, b, login;
  int32_t st = 0;
  udLogname(login);
  fm1811(a, st);
  fm1811(b, st);
  std::string sa = a.str(), sb = b.str();
  std::string head = login.str().substr(0, 4);
  // The name is up to four characters of the login, four hexadecimal digits and a four-digit
  // counter: "test" gives 12 characters. The substr calls below rely on this length, hence ASSERT.
  ASSERT_EQ(sa.size(), head.size() + 8);
  EXPECT_EQ(sa.substr(0, head.size()), head);
  EXPECT_EQ(sa.substr(0, sa.size() - 4), sb.substr(0, sb.size() - 4));
  // Reading the last four characters in base 36 lets the comparison hold across a carry: "000Z" is
  // 35 and "0010" is 36.
  auto counter = [](const std::string& s) { return std::stol(s.substr(s.size() - 4), nullptr, 36); };
  EXPECT_EQ(counter(sb), counter(sa) + 1);
  for (char c : sa.substr(head.size(), 4)) EXPECT_TRUE(std::isxdigit(c) && !std::islower(c));
}

TEST(Errors, ErrnoToStatus) {
  const std::pair<int, int32_t> table[] = {{ENOENT, -1}, {ENOMEM, -122}, {EEXIST, -4},
                                           {ENOTDIR, -21}, {EFBIG, -120}, {ENOSPC, -120},
                                           {EACCES, -10}, {EROFS, -10}, {EIO, -59}};
  for (const auto& [e, s] : table) EXPECT_EQ(udMapErrno(e), s) << e;
  // EIO is expected because it is the last row of the table; reordering the rows breaks this check
  // and the message text below.
  EXPECT_EQ(cfiCom.last_system_error, EIO);
  cmsg t;
  fm1930(CFI_SYSTEM_ERROR, t);
  EXPECT_EQ(t.str(), std::strerror(EIO));
  EXPECT_EQ(udSysErr(7), 7);
}

TEST(Types, TagsAndClasses) {
  // No room for a terminator: a tag is exactly four characters padded with blanks, so the string
  // below is built with an explicit length.
  char tag[4];
  const std::pair<int32_t, const char*> tags[] = {{0, "    "}, {4, "TEXT"}, {31, "TEXT"},
                                                  {21, "CLF "}, {26, "MDF "}, {5, "VN  "},
                                                  {129, "????"}, {-1, "????"}};
  for (const auto& [t, want] : tags) {
    fm1870(t, tag);
    EXPECT_EQ(std::string(tag, 4), want) << t;
  }
  int32_t type = -1;
  fm1871("mdf ", type);
  EXPECT_EQ(type, 26);
  // A tag of digits is read as the type number itself, leading blanks skipped.
  fm1871("  96", type);
  EXPECT_EQ(type, 96);
  fm1871("ZZZZ", type);
  EXPECT_EQ(type, 0);
  int32_t klass = -1;
  for (int32_t t : {86, 95, 97}) {
    fm1872(t, klass);
    EXPECT_EQ(klass, 1) << t;  // binary rows, as the machine-format conversion needs
  }
  for (int32_t t : {100, 102, 103, 104, 109, 110}) {
    fm1872(t, klass);
    EXPECT_EQ(klass, 3) << t;
  }
  // klass still holds 3 from the loop, so the 0 must come from this call.
  fm1872(200, klass);
  EXPECT_EQ(klass, 0);
}

TEST(Directories, SetAndGetLogicalDirectories) {
  restart(nullptr);
  // mkdtemp writes the final name over the X characters, so this must be a writable array.
  char tmpl[] = "/tmp/cfixdirs.XXXXXX";
  std::string d = mkdtemp(tmpl);
  cmsg in, out;
  in.length = static_cast<int32_t>(d.size());
  std::memcpy(in.chars, d.data(), d.size());
  int32_t st = 0;
  fm1610(2, in, st);
  EXPECT_EQ(st, 0);
  fm1600(2, out, st);
  EXPECT_EQ(out.str(), d);
  std::string missing = d + "/none";
  in.length = static_cast<int32_t>(missing.size());
  std::memcpy(in.chars, missing.data(), missing.size());
  fm1610(3, in, st);
  EXPECT_EQ(st, CFI_FILE_NOT_FOUND);
  // The path is still the missing one, yet the status differs: a directory number out of range
  // takes precedence over the missing directory.
  fm1610(4, in, st);
  EXPECT_EQ(st, CFI_BAD_PARAMETER);
  rmdir(d.c_str());
  // Puts back the logical directories that fm1610 changed.
  restart(nullptr);
}

}  // namespace
