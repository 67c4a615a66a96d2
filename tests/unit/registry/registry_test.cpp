// The registry layer over its store file: what the calls give back, the access rules, the
// changes they write into the file, and stores that are faulty or cannot be written.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "registry/registry.h"

namespace {

namespace fs = std::filesystem;
using namespace registry;

// Runs the registry calls against a store file in a fresh temporary directory, which the calls
// find through an environment variable. A test first writes the store text, then opens keys under
// HKEY_USERS, then queries or changes them, and compares the statuses, the file's exact text or
// the wording of store_problem. The open and create helpers check the status and collect the
// handles they get in opened_, which TearDown closes before it removes the directory. The store is
// read again after a key is opened, so a test can change the file beneath an open handle.
class Registry : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the directory's final name over the X characters, so this must be a writable
    // array and not a pointer to a literal.
    char name[] = "/tmp/registry_test.XXXXXX";
    dir_ = mkdtemp(name);
    store_ = dir_ + "/store";
    // Set anew for each test, which also undoes the unsetenv in StoresThatCannotBeRead.
    setenv(store_variable, store_.c_str(), 1);
  }
  void TearDown() override {
    for (Key key : opened_) close_key(key);
    fs::remove_all(dir_);
  }
  // The stream is a temporary, so it is flushed and closed at the end of the statement and the
  // next registry call sees the whole text. An existing file is replaced.
  void write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
  void write_store(const std::string& text) { write(store_, text); }
  std::string read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string store_text() { return read(store_); }
  Key open(const char* subkey, Access access, Status want = success) {
    Key key = Key::none;
    EXPECT_EQ(open_key(Key::users, subkey, access, &key), want) << subkey;
    // A failed open leaves key at none, so only real handles are kept for TearDown.
    if (key != Key::none) opened_.push_back(key);
    return key;
  }
  Key create(const char* subkey, Key parent, Status want = success) {
    Key key = Key::none;
    EXPECT_EQ(create_key(parent, subkey, Access::all, &key), want) << subkey;
    if (key != Key::none) opened_.push_back(key);
    return key;
  }
  Status set_string(Key key, const char* name, const std::string& text) {
    // The length counts the closing NUL, so even an empty text passes one byte.
    return set_value(key, name, string_type, reinterpret_cast<const unsigned char*>(text.c_str()),
                     static_cast<std::uint32_t>(text.size() + 1));
  }
  bool temporary_left() {
    for (const auto& entry : fs::directory_iterator(dir_))
      if (entry.path().filename().string().rfind(".registry-store.", 0) == 0) return true;
    return false;
  }

  std::string dir_, store_;
  std::vector<Key> opened_;
};

TEST_F(Registry, QueriesGiveTypeDataAndLength) {
  write_store(
      "[HKEY_USERS\\.DEFAULT\\App]\n"
      "\"Text\" sz a b  \n"
      "\"Empty\" sz\n"
      "\"Path\" expand_sz %HOME%\\x\n"
      "\"Count\" dword 0x01020304\n"
      "\"Small\" dword 7\n"
      "\"Blob\" binary 00 ff 1a\n");
  // Opened in another case than the store's spelling: key names, like the value names below, match
  // without regard to case.
  Key app = open(".default\\APP", Access::read);
  struct Row {
    const char* name;
    std::uint32_t type;
    std::vector<unsigned char> data;
  } rows[] = {
      {"Text", string_type, {'a', ' ', 'b', ' ', ' ', 0}},  // trailing blanks are data
      {"empty", string_type, {0}},
      {"Path", expandable_string_type, {'%', 'H', 'O', 'M', 'E', '%', '\\', 'x', 0}},
      {"Count", dword_type, {4, 3, 2, 1}},
      {"Small", dword_type, {7, 0, 0, 0}},
      {"BLOB", binary_type, {0, 0xff, 0x1a}},
  };
  for (const Row& row : rows) {
    unsigned char data[16] = {};
    // The size goes in as the room in the buffer and comes back as the length of the data, so it
    // is set again for each row.
    std::uint32_t type = 0, size = sizeof data;
    ASSERT_EQ(query_value(app, row.name, &type, data, &size), success) << row.name;
    EXPECT_EQ(type, row.type) << row.name;
    EXPECT_EQ(std::vector<unsigned char>(data, data + size), row.data) << row.name;
  }
  // Too small a buffer: more_data with the type and the length needed; no buffer: the length.
  unsigned char small[5];
  std::uint32_t type = 0, size = sizeof small;
  EXPECT_EQ(query_value(app, "Text", &type, small, &size), more_data);
  EXPECT_EQ(type, string_type);
  // Five characters, the two trailing blanks included, and the NUL: one more than the buffer
  // holds.
  EXPECT_EQ(size, 6u);
  size = 0;
  EXPECT_EQ(query_value(app, "Blob", nullptr, nullptr, &size), success);
  EXPECT_EQ(size, 3u);
  EXPECT_EQ(query_value(app, "Missing", &type, small, &size), not_found);
  open(".DEFAULT\\Other", Access::read, not_found);
  // A key above a named key exists; HKEY_USERS always does.
  open(".DEFAULT", Access::all);
  open(nullptr, Access::all);
  // The doubled backslash leaves an empty name between the two parts, which is refused as a bad
  // parameter and not reported as a missing key.
  open(".DEFAULT\\\\App", Access::read, invalid_parameter);
}

TEST_F(Registry, AccessAsTheKeysGrantIt) {
  const std::string text =
      "[HKEY_USERS]\n"
      "access read\n"
      "[HKEY_USERS\\Locked]\n"
      "access none\n"
      "[HKEY_USERS\\Shown]\n"
      "access read\n"
      "\"Name\" sz x\n"
      "[HKEY_USERS\\Open]\n";
  write_store(text);
  // A null subkey stands for HKEY_USERS itself, whose line grants only read.
  open(nullptr, Access::all, access_denied);
  Key users = open(nullptr, Access::read);
  open("Locked", Access::read, access_denied);
  open("Shown", Access::all, access_denied);
  Key shown = open("Shown", Access::read);
  EXPECT_EQ(set_string(shown, "Name", "y"), access_denied);
  // Creating needs a handle opened for all and the grant all on the key above.
  create("Open\\New", users, access_denied);
  // This key has no access line and still opens for all, so it does not take over the read grant
  // of the key above it.
  Key open_key_handle = open("Open", Access::all);
  create("New", open_key_handle);
  create("Shown\\New", open("Shown", Access::read), access_denied);
  // Only the one permitted create shows in the file; the refused calls left no trace.
  EXPECT_EQ(store_text(), text + "\n[HKEY_USERS\\Open\\New]\n");
}

TEST_F(Registry, ChangesKeepTheRestOfTheFile) {
  // The store has CRLF line ends and a closing 0x1a byte; the rewritten file has plain LF ends and
  // no such byte, while comments, blank lines and the order of the keys stay.
  write_store(
      "# Keys of two programs.\r\n"
      "[HKEY_USERS\\A\\B]\r\n"
      "\"Kept\" sz one\r\n"
      "\"Over\" dword 1\r\n"
      "\r\n"
      "# The second program.\r\n"
      "[HKEY_USERS\\C]\r\n"
      "\"Name\" sz c\r\n"
      "\x1a");
  Key b = open("a\\b", Access::all);
  EXPECT_EQ(set_string(b, "over", "two"), success);      // written over, in its place
  EXPECT_EQ(set_string(b, "Added", ""), success);        // after the key's last line
  Key a = open("A", Access::all);                        // a key without a line of its own
  // Key A exists only because A\B is named, so its first value adds a key line for it at the end
  // of the file.
  EXPECT_EQ(set_string(a, "Top", "t"), success);
  Key c = open("C", Access::all);
  // Only the full path C\D\E gets a line; D exists through it without one.
  create("D\\E", c);
  const unsigned char blob[] = {1, 0xab};
  EXPECT_EQ(set_value(c, "Blob", binary_type, blob, 2), success);
  // Little-endian bytes of 0x10, written to the store as the decimal 16.
  const unsigned char dword[] = {0x10, 0, 0, 0};
  EXPECT_EQ(set_value(c, "N", dword_type, dword, 4), success);
  EXPECT_EQ(store_text(),
            "# Keys of two programs.\n"
            "[HKEY_USERS\\A\\B]\n"
            "\"Kept\" sz one\n"
            "\"over\" sz two\n"
            "\"Added\" sz\n"
            "\n"
            "# The second program.\n"
            "[HKEY_USERS\\C]\n"
            "\"Name\" sz c\n"
            "\"Blob\" binary 01 ab\n"
            "\"N\" dword 16\n"
            "\n"
            "[HKEY_USERS\\A]\n"
            "\"Top\" sz t\n"
            "\n"
            "[HKEY_USERS\\C\\D\\E]\n");
  EXPECT_FALSE(temporary_left());
}

TEST_F(Registry, DataTheStoreCannotHoldIsRefused) {
  const std::string text = "[HKEY_USERS\\K]\n";
  write_store(text);
  Key k = open("K", Access::all);
  const unsigned char three[] = {1, 2, 3};
  // Values take one line each, so a line feed in the data cannot be stored; neither can a quote in
  // a name, which a quote closes.
  EXPECT_EQ(set_string(k, "Lines", "a\nb"), invalid_parameter);
  EXPECT_EQ(set_string(k, "Quo\"te", "a"), invalid_parameter);
  // A dword needs exactly four bytes.
  EXPECT_EQ(set_value(k, "Short", dword_type, three, 3), invalid_parameter);
  EXPECT_EQ(set_value(k, "Multi", 7, three, 3), invalid_parameter);
  // 70000 characters would go past the 65536 a store line may have.
  EXPECT_EQ(set_string(k, "Long", std::string(70000, 'x')), invalid_parameter);
  EXPECT_EQ(store_text(), text);
  // A string is kept up to its first NUL.
  const unsigned char cut[] = {'a', 0, 'b', 0};
  EXPECT_EQ(set_value(k, "Cut", string_type, cut, 4), success);
  EXPECT_EQ(store_text(), text + "\"Cut\" sz a\n");
}

TEST_F(Registry, FaultyStoresAreNamedWithTheirLine) {
  struct Row {
    std::string text;
    std::string fault;
  } rows[] = {
      {"\"V\" sz x\n", "line 1: a value line before any key line"},
      {"access read\n", "line 1: an access line before any key line"},
      {"[HKEY_USERS\\K\n", "line 1: a key line must end with ']'"},
      {"[HKEY_LOCAL_MACHINE\\K]\n", "line 1: the key HKEY_LOCAL_MACHINE\\K is not under HKEY_USERS"},
      {"[HKEY_USERS\\K\\\\L]\n", "line 1: the key HKEY_USERS\\K\\\\L has an empty name"},
      {"[HKEY_USERS\\K]\n\n[HKEY_USERS\\k]\n",
       "line 3: the key HKEY_USERS\\k is named twice (also on line 1)"},
      {"[HKEY_USERS\\K]\naccess all\naccess read\n",
       "line 3: a second access line for the key (also on line 2)"},
      {"[HKEY_USERS\\K]\naccess write\n", "line 2: unknown access 'write' (all, read or none)"},
      {"[HKEY_USERS\\K]\n\"V sz x\n", "line 2: a value name without its closing quote"},
      {"[HKEY_USERS\\K]\n\"V\"sz x\n", "line 2: a value name must be followed by its type"},
      {"[HKEY_USERS\\K]\n\"V\" qword 1\n",
       "line 2: unknown value type 'qword' (sz, expand_sz, dword or binary)"},
      {"[HKEY_USERS\\K]\n\"V\" dword 4294967296\n", "line 2: a dword value must be a number of 32 bits"},
      {"[HKEY_USERS\\K]\n\"V\" dword -1\n", "line 2: a dword value must be a number of 32 bits"},
      {"[HKEY_USERS\\K]\n\"V\" binary 0 12\n", "line 2: binary data must be hex bytes separated by blanks"},
      {"[HKEY_USERS\\K]\n\"V\" sz a\n\"v\" sz b\n",
       "line 3: the value \"v\" is named twice in its key (also on line 2)"},
      {"[HKEY_USERS\\K]\nHomeDir=x\n", "line 2: not a key, access, value or comment line"},
      {"[HKEY_USERS\\K]\n\"V\" sz a" + std::string(1, '\0') + "b\n", "line 2: the line holds a NUL byte"},
      {"[HKEY_USERS\\K]\n\"V\" sz " + std::string(70000, 'x') + "\n",
       "line 2: the line is longer than 65536 characters"},
  };
  for (const Row& row : rows) {
    write_store(row.text);
    Key key = Key::none;
    EXPECT_EQ(open_key(Key::users, nullptr, Access::read, &key), store_corrupt) << row.fault;
    EXPECT_EQ(store_problem(), "registry store " + store_ + ", " + row.fault);
    EXPECT_EQ(key, Key::none);
  }
}

TEST_F(Registry, StoresThatCannotBeRead) {
  Key key = Key::none;
  // SetUp names the store but does not create it, so the file is missing here.
  EXPECT_EQ(open_key(Key::users, nullptr, Access::read, &key), store_failed);
  EXPECT_EQ(store_problem(), "cannot read the registry store " + store_ + ": No such file or directory");
  fs::create_directory(store_);
  EXPECT_EQ(open_key(Key::users, nullptr, Access::read, &key), store_failed);
  EXPECT_EQ(store_problem(), "cannot read the registry store " + store_ + ": Is a directory");
  unsetenv(store_variable);
  EXPECT_EQ(open_key(Key::users, nullptr, Access::read, &key), store_failed);
  EXPECT_EQ(store_problem(),
            "the registry store is not named: set DISPCHK_REGISTRY_FILE to the path of its file");
}

TEST_F(Registry, AFailedWriteLeavesTheStoreAsItWas) {
  const std::string text = "[HKEY_USERS\\K]\n\"V\" sz old\n";
  write_store(text);
  Key k = open("K", Access::all);
  // A file-size limit of 0 refuses every write, also to root.
  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Going over the limit raises SIGXFSZ, which by default ends the process; when it is ignored,
  // the write fails with EFBIG instead.
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit none = saved;
  // Only the soft limit is lowered. The hard limit stays, so the old value can be put back without
  // privileges.
  none.rlim_cur = 0;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
  // The results are kept and checked only after the limit is restored, because the limit holds for
  // the whole process and would also stop test output going to a file.
  Status set = set_string(k, "V", "new");
  Key created = Key::none;
  Status made = create_key(k, "Sub", Access::all, &created);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_EQ(set, store_failed);
  EXPECT_EQ(made, store_failed);
  EXPECT_EQ(created, Key::none);
  EXPECT_EQ(store_problem(), "cannot write the registry store " + store_ + ": File too large");
  EXPECT_EQ(store_text(), text);
  EXPECT_FALSE(temporary_left());
}

TEST_F(Registry, AStoreBehindALinkIsWrittenWhereItPointsWithItsMode) {
  const std::string target = dir_ + "/real";
  write(target, "[HKEY_USERS\\K]\n");
  // Set explicitly, since the mode of a newly created file depends on the umask.
  ASSERT_EQ(chmod(target.c_str(), 0640), 0);
  fs::create_symlink(target, store_);
  EXPECT_EQ(set_string(open("K", Access::all), "V", "x"), success);
  // Renaming a new file onto the link's path would replace the link, so the link must survive and
  // the target must hold the new text.
  EXPECT_TRUE(fs::is_symlink(store_));
  EXPECT_EQ(read(target), "[HKEY_USERS\\K]\n\"V\" sz x\n");
  struct stat st;
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  // The mask drops the file type bits and keeps the permissions.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(Registry, HandlesAndKeysThatAreGone) {
  write_store("[HKEY_USERS\\K]\n\"V\" sz x\n");
  Key k = open("K", Access::all);
  // Replaces the store while k is open. The handle stays valid but its key is gone, which gives
  // key_deleted until the handle is closed and invalid_handle afterwards.
  write_store("[HKEY_USERS\\Other]\n");
  std::uint32_t size = 0;
  EXPECT_EQ(query_value(k, "V", nullptr, nullptr, &size), key_deleted);
  EXPECT_EQ(set_string(k, "V", "y"), key_deleted);
  EXPECT_EQ(close_key(k), success);
  EXPECT_EQ(close_key(k), invalid_handle);
  EXPECT_EQ(query_value(k, "V", nullptr, nullptr, &size), invalid_handle);
  EXPECT_EQ(close_key(Key::users), success);
  // k is already closed, so TearDown must not close it again.
  opened_.clear();
}

}  // namespace
