// dispchk: checks the registry entries of the Exceed X server for the default user and
// completes those of its Xdk.
//
// It reads Exceed's HomeDir and UserDir, creates each missing Xdk value from them (HomeDir
// from Exceed's HomeDir, UserDir and XApplResDir from Exceed's UserDir), reports Xdk values
// that differ without changing them and, when none differed, checks that the four locale
// entries are in the XApplResDir directory. Arguments are not looked at, standard input is
// not read, and every message goes to standard output; a fault of the registry store itself
// is named on standard error.
//
// Exit status 1 when HKEY_USERS, the Exceed key, Exceed's two values or the Xdk key cannot
// be had, or when an Xdk value could not be written; 0 otherwise, also after differing
// values and missing locale entries, which are reported.
//
// The registry is the store of our registry layer (registry/registry.h).
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "registry/registry.h"

namespace {

constexpr const char* exceed_key_path = ".DEFAULT\\Software\\Hummingbird\\eXceed";
constexpr const char* xdk_key_path = ".DEFAULT\\Software\\Hummingbird\\Xdk";
constexpr std::uint32_t value_buffer_size = 512;

registry::Key users_key = registry::Key::none;  // HKEY_USERS itself, opened for all access
registry::Key exceed_key = registry::Key::none;
registry::Key xdk_key = registry::Key::none;
// The result of the most recent open, create, query or set call.
registry::Status last_status = registry::success;
bool validated = true;
bool value_not_written = false;

// The text of a string value: up to its first NUL byte within the data.
std::string take_string(const unsigned char* data, std::uint32_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  return std::string(text, strnlen(text, size));
}

// True when the value was read and is of type REG_SZ. A value that is missing or longer
// than the value buffer fails without a message; one of another type is reported.
bool read_string_value(registry::Key key, const char* name, std::string& value) {
  unsigned char buffer[value_buffer_size];
  std::uint32_t type = 0;
  std::uint32_t size = value_buffer_size;
  last_status = registry::query_value(key, name, &type, buffer, &size);
  if (last_status != registry::success) return false;
  if (type != registry::string_type) {
    std::printf("\nError reading Exceed %s Key.\n", name);
    std::printf("Key is not of proper type.\n");
    return false;
  }
  value = take_string(buffer, size);
  return true;
}

// Reads a value too long for the value buffer whole; true when it is of type REG_SZ.
bool read_long_string_value(registry::Key key, const char* name, std::string& value) {
  std::uint32_t type = 0;
  std::uint32_t size = 0;
  last_status = registry::query_value(key, name, &type, nullptr, &size);
  if (last_status != registry::success || type != registry::string_type) return false;
  std::vector<unsigned char> data(size);
  last_status = registry::query_value(key, name, &type, data.data(), &size);
  if (last_status != registry::success || type != registry::string_type) return false;
  value = take_string(data.data(), size);
  return true;
}

void check_xdk_value(const char* name, const std::string& expected) {
  std::string stored;
  bool read = read_string_value(xdk_key, name, stored);
  // A string longer than the value buffer cannot be the expected text, which fits in it: it
  // differs, and is reported and kept rather than written over.
  if (!read && last_status == registry::more_data)
    read = read_long_string_value(xdk_key, name, stored);
  if (read) {
    if (stored != expected) {
      std::printf("Xdk %s value '%s'does not match expected value '%s'\n", name, stored.c_str(),
                  expected.c_str());
      validated = false;
    }
    return;
  }
  last_status = registry::set_value(xdk_key, name, registry::string_type,
                                    reinterpret_cast<const unsigned char*>(expected.c_str()),
                                    static_cast<std::uint32_t>(expected.size() + 1));
  if (last_status != registry::success) {
    std::printf("Error setting Exceed Xdk %s Key.\n", name);
    // The Xdk stays incomplete: its entries are not validated, and the run has failed.
    validated = false;
    value_not_written = true;
  }
}

// The path is the directory, a separator and the entry, a '\' in the directory being a
// separator too on this host. The entry is there when it opens for reading, a directory
// too (the "C" entry is one); the open does not wait on a pipe.
bool locale_file_exists(const std::string& directory, const char* entry) {
  std::string path = directory + '/' + entry;
  for (char& c : path)
    if (c == '\\') c = '/';
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0) {
    ::close(fd);
    return true;
  }
  std::printf("File %s does not exist.\n", path.c_str());
  return false;
}

void check_locale_files() {
  std::string directory;
  // XApplResDir has just been read or written; should it be gone since, there is no
  // directory to look in.
  if (!read_string_value(xdk_key, "XApplResDir", directory)) return;
  for (const char* entry : {"C", "nls.dir", "xerrordb", "xkeysmdb"})
    if (!locale_file_exists(directory, entry)) return;
  std::printf("Exceed locale files properly located.\n");
}

// Closes the keys that were opened and ends the run. A failure to reach the keys or
// Exceed's values is followed by the installation note, unless the registry refused access
// or its store failed (named on standard error instead).
[[noreturn]] void close_and_exit(int status) {
  for (registry::Key key : {exceed_key, xdk_key, users_key})
    if (key != registry::Key::none) registry::close_key(key);
  bool store_fault = last_status == registry::store_failed || last_status == registry::store_corrupt;
  if (status == 1 && !value_not_written && last_status != registry::access_denied && !store_fault)
    std::printf("Exceed may not be properly installed.\n");
  if (!registry::store_problem().empty()) {
    std::fflush(stdout);
    std::fprintf(stderr, "dispchk: %s\n", registry::store_problem().c_str());
  }
  std::exit(status);
}

}  // namespace

int main() {
  last_status = registry::open_key(registry::Key::users, nullptr, registry::Access::all, &users_key);
  if (last_status != registry::success) {
    std::printf("\nError attempting open of HKEY_USERS\n");
    std::printf("Error: %d\n", last_status);
    close_and_exit(1);
  }
  last_status = registry::open_key(users_key, exceed_key_path, registry::Access::read, &exceed_key);
  if (last_status != registry::success) {
    std::printf("\nError %d attempting open of Exceed Registry Key.\n", last_status);
    close_and_exit(1);
  }
  std::string home_dir;
  if (!read_string_value(exceed_key, "HomeDir", home_dir)) close_and_exit(1);
  std::printf("Exceed HomeDir = '%s'\n", home_dir.c_str());
  std::string user_dir;
  if (!read_string_value(exceed_key, "UserDir", user_dir)) close_and_exit(1);
  std::printf("Exceed UserDir = '%s'\n", user_dir.c_str());
  last_status = registry::create_key(users_key, xdk_key_path, registry::Access::all, &xdk_key);
  if (last_status != registry::success) {
    std::printf("\nError %d attempting open/creation of Xdk Registry Key.\n", last_status);
    close_and_exit(1);
  }
  check_xdk_value("HomeDir", home_dir);
  check_xdk_value("UserDir", user_dir);
  check_xdk_value("XApplResDir", user_dir);
  if (validated) {
    std::printf("Exceed Registry entries validated.\n");
    check_locale_files();
  }
  close_and_exit(value_not_written ? 1 : 0);
}
