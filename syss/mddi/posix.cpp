/*
 * Wraps the host's POSIX calls so that callers get fixed records, bounded names and simple return
 * codes. Directory work runs through one heap object: opendir makes it, readdir stores the current
 * entry's name in it, dirstat joins that name to the directory's path and passes the result to
 * filestat, and closedir frees it. File status carries a mode built by this code, not the host's
 * own permission bits.
 */
#include "syss/mddi/posix.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace mddi {

struct dir_listing {
  DIR* dir;
  std::string path;
  // Name last given out by readdir, which returns a pointer into it, so that pointer lasts until
  // the next entry is read or the listing is closed. Empty before the first entry; dirstat then
  // fails with EINVAL.
  std::string last;
};

int open(const char* path, int flags, int permissions) {
  // There is no text/binary distinction on this host; every file is opened as bytes.
  return ::open(path, flags | O_CLOEXEC, permissions);
}

// The account of the effective user comes first, then LOGNAME, then USER, with empty values passed
// over. Without a buffer the result is the static array, which the next call overwrites.
char* cuserid(char* buffer) {
  static char name[64];
  const char* n = nullptr;
  if (const passwd* pw = getpwuid(geteuid()); pw != nullptr && pw->pw_name && pw->pw_name[0])
    n = pw->pw_name;
  if (n == nullptr) n = std::getenv("LOGNAME");
  if (n == nullptr || !n[0]) n = std::getenv("USER");
  if (n == nullptr || !n[0]) return nullptr;
  std::strncpy(name, n, 63);
  name[63] = '\0';
  if (buffer) {
    std::strcpy(buffer, name);
    return buffer;
  }
  return name;
}

utsname_rec* uname(utsname_rec* rec) {
  std::memset(rec, 0, sizeof *rec);
  struct utsname u;
  if (::uname(&u) != 0) std::memset(&u, 0, sizeof u);
  auto put = [](char* dst, const char* src) { std::snprintf(dst, 14, "%.13s", src); };
  put(rec->sysname, u.sysname[0] ? u.sysname : "Linux");
  put(rec->nodename, u.nodename[0] ? u.nodename : "<nodename>");
  int major = 0, minor = 0;
  // Keeps just the first two numbers: "5.15.0-91" becomes "5.15". A release that doesn't start
  // with a number gives "0.0".
  std::sscanf(u.release, "%d.%d", &major, &minor);
  std::snprintf(rec->release, sizeof rec->release, "%d.%d", major, minor);
  rec->version[0] = '\0';
  put(rec->machine, u.machine);
  return rec;
}

dir_listing* opendir(const char* path) {
  DIR* d = ::opendir(path);
  if (d == nullptr) return nullptr;
  auto* l = new (std::nothrow) dir_listing{d, path, {}};
  if (l == nullptr) {
    std::fputs("opendir: malloc failed\n", stderr);
    ::closedir(d);
  }
  return l;
}

const char* readdir(dir_listing* listing) {
  if (listing == nullptr) return nullptr;
  while (dirent* e = ::readdir(listing->dir)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    listing->last = e->d_name;
    return listing->last.c_str();
  }
  return nullptr;
}

int closedir(dir_listing* listing) {
  if (listing == nullptr) return 1;
  int rc = ::closedir(listing->dir) == 0 ? 0 : 1;
  delete listing;
  return rc;
}

namespace {
bool has_exec_extension(const char* path) {
  const char* dot = std::strrchr(path, '.');
  // A dot in a directory name doesn't count: in "a.exe/run" the last dot is followed by a slash.
  if (dot == nullptr || std::strchr(dot, '/') != nullptr) return false;
  for (const char* ext : {".exe", ".cmd", ".bat", ".com"})
    if (strcasecmp(dot, ext) == 0) return true;
  return false;
}

// The mode the suite expects: directory or regular file, owner read (read-only) or read
// and write, owner execute for directories and program extensions, owner bits copied to
// group and other.
int32_t suite_mode(const struct stat& st, const char* path) {
  int32_t mode = S_ISDIR(st.st_mode) ? 0x4040 : 0x8000;
  mode |= (st.st_mode & S_IWUSR) ? 0x180 : 0x100;
  if (!S_ISDIR(st.st_mode) && has_exec_extension(path)) mode |= 0x40;
  // A read-only plain file has 0x8100 here, so owner is 4 and the result 0x8124; a writable
  // directory has 0x41C0, owner 7 and the result 0x41FF.
  int32_t owner = (mode >> 6) & 7;
  return mode | (owner << 3) | owner;
}

void fill(stat_rec* rec, const struct stat& st, const char* path) {
  std::memset(rec, 0, sizeof *rec);
  rec->mode = suite_mode(st, path);
  rec->nlink = 1;
  rec->size = static_cast<uint32_t>(st.st_size);
  rec->mtime = st.st_mtime;
  rec->atime = st.st_atime ? st.st_atime : st.st_mtime;
  rec->ctime = st.st_ctime ? st.st_ctime : st.st_mtime;
}
}  // namespace

int filestat(const char* path, stat_rec* rec) {
  struct stat st;
  if (::stat(path, &st) != 0) return -1;
  fill(rec, st, path);
  return 0;
}

int dirstat(dir_listing* listing, stat_rec* rec) {
  if (listing == nullptr || listing->last.empty()) {
    errno = EINVAL;
    return -1;
  }
  std::string full = listing->path + "/" + listing->last;
  return filestat(full.c_str(), rec);
}

int readlink(const char* path, char* buffer, int size) {
  if (path == nullptr || buffer == nullptr || size <= 0) {
    errno = EINVAL;
    return -1;
  }
  ssize_t n = ::readlink(path, buffer, static_cast<size_t>(size));
  // The returned count is the only measure of the text's length, since readlink writes no closing
  // zero; a failed call gives -1.
  return static_cast<int>(n);
}

// Both ends close on exec, like the files from open, so a started program doesn't inherit them.
int pipe(int fds[2]) { return ::pipe2(fds, O_CLOEXEC); }
FILE* popen(const char* command, const char* mode) { return ::popen(command, mode); }
int pclose(FILE* stream) { return ::pclose(stream); }
int sleep(int seconds) {
  ::sleep(static_cast<unsigned>(seconds));
  return 0;
}

}  // namespace mddi
