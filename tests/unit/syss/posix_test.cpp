/*
 * Checks directory listing, file status and the user and system names against the real system. The
 * file cases work in a fresh temporary directory, which is removed at the end.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <cstring>
#include <string>

#include "syss/mddi/posix.h"

namespace {
// The template must be a writable array, since mkdtemp fills in its last six characters; the
// returned string is a copy that outlives it.
std::string make_dir() {
  char tmpl[] = "/tmp/posixtest.XXXXXX";
  return mkdtemp(tmpl);
}
}  // namespace

TEST(Posix, ListingSkipsDotEntries) {
  std::string d = make_dir();
  std::ofstream(d + "/a.txt") << "x";
  std::ofstream(d + "/b.BAT") << "y";
  mddi::dir_listing* l = mddi::opendir(d.c_str());
  ASSERT_NE(l, nullptr);
  std::set<std::string> seen;
  while (const char* n = mddi::readdir(l)) seen.insert(n);
  // A set is used because directory order is not fixed.
  EXPECT_EQ(seen, (std::set<std::string>{"a.txt", "b.BAT"}));
  EXPECT_EQ(mddi::closedir(l), 0);
  EXPECT_EQ(mddi::opendir((d + "/a.txt").c_str()), nullptr);

  mddi::stat_rec st;
  chmod((d + "/b.BAT").c_str(), 0444);
  ASSERT_EQ(mddi::filestat((d + "/b.BAT").c_str(), &st), 0);
  // 0x816d is a regular file with rights 0555: the .BAT name adds execute to the 0444 set above.
  // The plain a.txt shows 0666, with no execute bits.
  EXPECT_EQ(st.mode, 0x816d);
  ASSERT_EQ(mddi::filestat((d + "/a.txt").c_str(), &st), 0);
  EXPECT_EQ(st.mode, 0x81b6);
  EXPECT_EQ(st.size, 1u);
  EXPECT_EQ(st.nlink, 1);
  ASSERT_EQ(mddi::filestat(d.c_str(), &st), 0);
  EXPECT_EQ(st.mode & 0xF000, 0x4000);
  EXPECT_EQ(mddi::filestat((d + "/none").c_str(), &st), -1);
  std::system(("rm -rf " + d).c_str());
}

TEST(Posix, NamesOfUserAndSystem) {
  setenv("LOGNAME", "fallback", 1);
  char buf[64];
  char* n = mddi::cuserid(buf);
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n, buf);
  EXPECT_GT(std::strlen(buf), 0u);
  mddi::utsname_rec u;
  mddi::uname(&u);
  // Longer host names have to arrive cut to 13 characters.
  EXPECT_LE(std::strlen(u.nodename), 13u);
  EXPECT_STREQ(u.version, "");
  int a, b;
  EXPECT_EQ(std::sscanf(u.release, "%d.%d", &a, &b), 2);
}
