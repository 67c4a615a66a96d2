// POSIX-style routines of the services: file open, login and system names, directory
// listings and file status, over the real POSIX calls of this host.
#pragma once

#include <cstdint>
#include <cstdio>

namespace mddi {

struct utsname_rec {
  char sysname[14];
  char nodename[14];
  char release[14];
  char version[14];
  char machine[14];
};

struct stat_rec {
  int32_t dev, ino, mode, nlink, uid, gid, rdev;
  uint32_t size;
  int64_t atime, mtime, ctime;
};

struct dir_listing;  // an open directory listing

int open(const char* path, int flags, int permissions);
// The login name (at most 63 characters); copied into `buffer` (64 bytes) when given.
// nullptr when the system gives no name.
char* cuserid(char* buffer);
utsname_rec* uname(utsname_rec* rec);
// nullptr when the path is not a directory that can be listed.
dir_listing* opendir(const char* path);
// The next entry's name ("." and ".." are never returned), or nullptr at the end.
const char* readdir(dir_listing* listing);
int closedir(dir_listing* listing);
int filestat(const char* path, stat_rec* rec);
int dirstat(dir_listing* listing, stat_rec* rec);
int readlink(const char* path, char* buffer, int size);
int pipe(int fds[2]);
FILE* popen(const char* command, const char* mode);
int pclose(FILE* stream);
int sleep(int seconds);

}  // namespace mddi
