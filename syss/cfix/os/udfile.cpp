// OS file slots: opening, reading, writing, positioning and closing files; existence,
// deletion and renaming; directory listings; the mapping of C-library errors.
#include <fcntl.h>
#include <grp.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "syss/cfix/cfi.h"
#include "syss/cfix/os/ud.h"
#include "syss/error/error.h"
#include "syss/shar/env.h"
#include "syss/sm/sm.h"

extern char** environ;

UdFcb CFI_null_udfcb{};
UdFcb* udFcbTbl[UD_SLOTS] = {};
UdAbandon udAbandonTbl[UD_SLOTS] = {};

namespace {

bool g_slots_ready = false;

void put(cmsg& out, std::string_view s) {
  size_t n = s.size() > static_cast<size_t>(L_SPEC) ? L_SPEC : s.size();
  std::memcpy(out.chars, s.data(), n);
  out.length = static_cast<int32_t>(n);
}

void ready_slots() {
  if (g_slots_ready) return;
  g_slots_ready = true;
  for (int i = 0; i < UD_SLOTS; ++i) {
    udFcbTbl[i] = &CFI_null_udfcb;
    udAbandonTbl[i].fd = -1;
    udAbandonTbl[i].remove = 0;
    udAbandonTbl[i].path[0] = '\0';
  }
}

// The absolute form of a path for the fatal path, which must not depend on the current
// directory at the time it runs.
void note_abandon(int slot, int fd, bool stream, const std::string& path, bool remove) {
  UdAbandon& a = udAbandonTbl[slot];
  a.fd = fd;
  a.stream = stream ? 1 : 0;
  a.remove = 0;
  a.path[0] = '\0';
  if (!remove) return;
  std::string full = path;
  if (full.empty() || full[0] != '/') {
    char here[UD_PATH_ROOM];
    if (::getcwd(here, sizeof here) == nullptr) return;
    full = std::string(here) + "/" + full;
  }
  if (full.size() >= sizeof a.path) return;
  std::memcpy(a.path, full.c_str(), full.size() + 1);
  a.remove = 1;
}

void clear_abandon(int slot) {
  udAbandonTbl[slot].fd = -1;
  udAbandonTbl[slot].stream = 0;
  udAbandonTbl[slot].remove = 0;
  udAbandonTbl[slot].path[0] = '\0';
}

int32_t day_number(std::time_t t, int32_t& time_of_day) {
  std::tm tm{};
  localtime_r(&t, &tm);
  int32_t year = tm.tm_year + 1900;
  time_of_day = tm.tm_hour * 600 + tm.tm_min * 10 + tm.tm_sec / 6;
  return tm.tm_yday + 365 * (year - 1900) + (year - 1969) / 4 - 25547;
}

void set_hdr(FileHdr& hdr, const struct stat& st) {
  if (S_ISDIR(st.st_mode)) hdr.type = 100;
  hdr.valid = 27;
  hdr.numeric = 0;
  hdr.machine_format = 0;
  hdr.text1.length = 0;
  hdr.text2.length = 0;
  hdr.owner.length = 0;
  hdr.protection.length = 3;
  hdr.protection.chars[0] = static_cast<char>('0' + ((st.st_mode >> 6) & 7));
  hdr.protection.chars[1] = static_cast<char>('0' + ((st.st_mode >> 3) & 7));
  hdr.protection.chars[2] = static_cast<char>('0' + (st.st_mode & 7));
  hdr.size = st.st_size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(st.st_size);
  hdr.times[0] = day_number(st.st_ctime, hdr.times[1]);
  hdr.times[2] = day_number(st.st_mtime, hdr.times[3]);
  hdr.times[4] = day_number(st.st_atime, hdr.times[5]);
}

std::string directory_of(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  return path.substr(0, slash + 1);
}

// The directory of scratch and spool files.
std::string temp_directory(bool tmp_too) {
  const char* d = ENV_translate_variable("VNRX_TMP_DIR");
  if ((d == nullptr || !d[0]) && tmp_too) d = ENV_translate_variable("TMP");
  if (d == nullptr || !d[0]) return "";
  std::string s(d);
  if (s.back() != '/') s += '/';
  return s;
}

int open_retry(const std::string& path, int flags) {
  int fd;
  do fd = mddi::open(path.c_str(), flags, 0666);
  while (fd < 0 && errno == EINTR);
  return fd;
}

// Creates a file exclusively under a fresh unique name in `dir`; returns the descriptor.
int create_unique(const std::string& dir, std::string& path) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    cmsg u;
    udUnique(u);
    path = dir + u.str();
    int fd = open_retry(path, O_RDWR | O_CREAT | O_EXCL);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Runs the print command of a spool file: lp with the printer as an argument, never
// through a shell. 0 when it ran and ended with status 0; -59 when it could not be started
// or failed (the caller then keeps the spool file).
int32_t print_spool(const std::string& printer, const std::string& spool) {
  std::string dest = "-d" + printer;
  char* argv[4];
  int n = 0;
  argv[n++] = const_cast<char*>("lp");
  if (!printer.empty()) argv[n++] = dest.data();
  argv[n++] = const_cast<char*>(spool.c_str());
  argv[n] = nullptr;
  std::fflush(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  pid_t pid;
  int rc = posix_spawnp(&pid, "lp", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    cfiCom.last_system_error = rc;
    return -59;
  }
  int ws = 0;
  pid_t r;
  do r = waitpid(pid, &ws, 0);
  while (r < 0 && errno == EINTR);
  if (r < 0 || !WIFEXITED(ws) || WEXITSTATUS(ws) != 0) {
    cfiCom.last_system_error = EIO;
    return -59;
  }
  return 0;
}

// The slots opened for writing so far: a run read ahead before the last of them was opened
// may no longer be what its file holds.
uint32_t g_writable_opens = 0;

UdFcb* slot_of(int32_t slot) {
  if (slot < 0 || slot >= UD_SLOTS || !g_slots_ready) return nullptr;
  UdFcb* u = udFcbTbl[slot];
  return u == &CFI_null_udfcb ? nullptr : u;
}

void free_slot(int32_t slot) {
  UdFcb* u = udFcbTbl[slot];
  if (u != &CFI_null_udfcb) {
    if (u->second) SM_free(u->second);
    // The stream over the buffer is closed by now.
    if (u->stream_buffer) SM_free(u->stream_buffer);
    if (u->read_ahead) SM_free(u->read_ahead);
    SM_free(u);
  }
  udFcbTbl[slot] = &CFI_null_udfcb;
  clear_abandon(slot);
}

}  // namespace

int32_t udMapErrno(int e) {
  switch (e) {
    case ENOENT: return -1;
    case ENOMEM: return -122;
    case EEXIST: return -4;
    case ENOTDIR: return -21;
    case EFBIG:
    case ENOSPC: return -120;
    case EACCES:
    case EROFS: return -10;
    default:
      cfiCom.last_system_error = e;
      ERROR_note("syss/cfix/os/udfile", __LINE__, "CFI -59 - system error %d", e);
      return -59;
  }
}

int32_t udSysErr(int32_t result) { return result >= 0 ? result : udMapErrno(errno); }

void udGetErr(cmsg& text) {
  int e = cfiCom.last_system_error;
  put(text, e != 0 ? std::strerror(e) : "unknown error");
}

int32_t udOpen(std::string_view name, int32_t mode, int32_t type, FileHdr& hdr, cmsg& name_out) {
  ready_slots();
  int32_t kind = (mode >> 4) & 0xF;
  int32_t access = mode & 0xF;
  bool no_attr = (mode & 0x100) != 0;
  if (kind < 1 || kind > 4 || access < 1 || access > 7) return -121;
  bool stream = kind == 2 || kind == 4;
  if (!stream && access == 6) return -121;
  int32_t slot = -1;
  for (int32_t i = 0; i < UD_SLOTS; ++i)
    if (udFcbTbl[i] == &CFI_null_udfcb) {
      slot = i;
      break;
    }
  if (slot < 0) return -22;
  auto* u = static_cast<UdFcb*>(SM_alloc_persistent(sizeof(UdFcb)));
  std::memset(static_cast<void*>(u), 0, sizeof *u);
  u->kind = kind;
  u->access = access;
  u->record_length = hdr.record_length > 0 ? hdr.record_length : 0;
  u->fd = -1;
  udFcbTbl[slot] = u;
  name_out.length = 0;

  std::string_view trimmed = name;
  while (!trimmed.empty() && trimmed.back() == ' ') trimmed.remove_suffix(1);

  // Standard input, output and error are attached, not opened.
  if (access <= 5 && trimmed.size() == 2 && trimmed[0] == '<' && trimmed[1] >= '0' &&
      trimmed[1] <= '2') {
    int which = trimmed[1] - '0';
    u->standard = 1;
    u->fd = which;
    u->stream = which == 0 ? stdin : which == 1 ? stdout : stderr;
    hdr.type = 0;
    hdr.record_length = -1;
    hdr.size = 0;
    return slot;
  }

  auto fail = [&](int32_t status, const std::string& created) {
    if (u->stream) std::fclose(u->stream);
    else if (u->fd >= 0) ::close(u->fd);
    if (!created.empty()) ::unlink(created.c_str());
    free_slot(slot);
    return status;
  };

  cmsg spec;
  std::string path;
  int32_t st = 0;
  if (access <= 5) {
    st = udSetSpec(trimmed, type, UD_ADD_EXT | UD_TYPE_FROM_EXT | UD_NUL, spec, nullptr);
    if (st < 0) return fail(st, "");
    hdr.type = st;
    path = spec.str();
  } else if (access == 6) {
    std::string printer(trimmed);
    if (printer.empty()) printer = udDefSpc[4].str();
    put(u->printer, printer);
  } else if (!trimmed.empty()) {
    st = udSetSpec(trimmed, 0, UD_NUL, spec, nullptr);
    if (st < 0) return fail(st, "");
    path = spec.str();
  }

  // What the access code means for the file.
  std::string target = path;   // the file the channel stands for
  std::string created;         // a file this open made, deleted again on failure
  mode_t target_mode = 0;
  if (access == 3) {
    struct stat tst;
    if (::stat(path.c_str(), &tst) != 0) {
      if (errno != ENOENT) return fail(udMapErrno(errno), "");
      access = 2;
      u->access = 2;
    } else if (::access(path.c_str(), W_OK) != 0) {
      return fail(-10, "");
    } else {
      target_mode = tst.st_mode & 07777;
    }
  }

  int fd = -1;
  const int rw_new = O_RDWR | O_CREAT | O_EXCL;
  switch (access) {
    case 1:
      fd = open_retry(path, O_RDONLY);
      if (fd < 0 && errno == ENOENT && type != 0) {
        st = udSetSpec(trimmed, 0, UD_NUL, spec, nullptr);
        if (st < 0) return fail(st, "");
        path = target = spec.str();
        hdr.type = 0;
        fd = open_retry(path, O_RDONLY);
      }
      if (fd < 0) {
        int32_t s = udMapErrno(errno);
        return fail(s == -10 ? -9 : s, "");
      }
      break;
    case 2:
      fd = open_retry(path, rw_new);
      if (fd < 0) return fail(udMapErrno(errno), "");
      created = path;
      break;
    case 3: {
      std::string tmp;
      fd = create_unique(directory_of(path), tmp);
      if (fd < 0) return fail(udMapErrno(errno), "");
      created = tmp;
      // The replacement keeps the permissions of the file it replaces, so that a private
      // file does not become readable by others.
      ::fchmod(fd, target_mode);
      u->second = static_cast<cmsg*>(SM_alloc_persistent(sizeof(cmsg)));
      *u->second = cmsg{};
      put(*u->second, tmp);
      break;
    }
    case 4:
      if (stream) fd = open_retry(path, O_WRONLY | O_CREAT | O_APPEND);
      else fd = open_retry(path, O_RDWR | O_APPEND);
      if (fd < 0) return fail(udMapErrno(errno), "");
      break;
    case 5:
      fd = open_retry(path, O_RDWR);
      if (fd < 0) return fail(udMapErrno(errno), "");
      break;
    case 6: {
      std::string spool;
      fd = create_unique(temp_directory(true), spool);
      if (fd < 0) return fail(udMapErrno(errno), "");
      created = spool;
      path = target = spool;  // the channel's file as opened is the spool file
      u->second = static_cast<cmsg*>(SM_alloc_persistent(sizeof(cmsg)));
      *u->second = cmsg{};
      put(*u->second, spool);
      break;
    }
    case 7:
      if (path.empty()) {
        std::string dir = temp_directory(false);
        if (dir.empty()) {
          const char* t = std::getenv("TMPDIR");
          dir = std::string(t && t[0] ? t : "/tmp") + "/";
        }
        std::string tmpl = dir + "vnXXXXXX";
        if (tmpl.size() > static_cast<size_t>(L_SPEC)) return fail(-5, "");
        fd = mkostemp(tmpl.data(), O_CLOEXEC);
        if (fd < 0) return fail(udMapErrno(errno), "");
        path = target = tmpl;
      } else {
        fd = open_retry(path, rw_new);
        if (fd < 0) return fail(udMapErrno(errno), "");
      }
      created = path;
      break;
  }
  u->fd = fd;
  struct stat id;
  const bool have_stat = ::fstat(fd, &id) == 0;
  if (have_stat) {
    u->device = static_cast<uint64_t>(id.st_dev);
    u->inode = static_cast<uint64_t>(id.st_ino);
    u->regular = S_ISREG(id.st_mode) ? 1 : 0;
  }
  if (access != 1) ++g_writable_opens;
  if (stream) {
    const char* cmode = access == 1 ? "r" : access == 4 ? "a" : access == 5 ? "r+" : access == 6 ? "w" : "w+";
    u->stream = fdopen(fd, cmode);
    if (u->stream == nullptr) return fail(udMapErrno(errno), created);
    // The C library takes a buffer of the size asked for only when it is given one.
    u->stream_buffer = static_cast<char*>(SM_alloc_persistent(kUdStreamBuffer));
    if (u->stream_buffer != nullptr) std::setvbuf(u->stream, u->stream_buffer, _IOFBF, kUdStreamBuffer);
  }
  if (access == 7) {
    ::unlink(path.c_str());
    created.clear();
  }
  note_abandon(slot, fd, stream, created, !created.empty());

  if (!no_attr) {
    if (have_stat) set_hdr(hdr, id);
    if (kind == 1 || kind == 3) hdr.record_length = 512;
    if (kind == 2) hdr.record_length = -1;
  }
  if (kind == 4) hdr.record_length = u->record_length;

  // The full specification of the file; a name too long for it stays as opened.
  cmsg full;
  if (!target.empty() && udSetSpec(target, 0, UD_FULL | UD_NO_CASE, full, nullptr) >= 0)
    name_out = full;
  else
    put(name_out, target);
  u->spec = name_out;
  return slot;
}

int32_t udClose(int32_t slot, int32_t abandon) {
  UdFcb* u = slot_of(slot);
  if (u == nullptr) return -14;
  int32_t status = 0;
  if (u->kind == 5) {
    // Every listing has its own search; the patterns belong to the top listing.
    mddi::closedir(u->dir);
    if (!(u->access & 0x8000) && u->patterns[0]) SM_free(u->patterns[0]);
    u->patterns[0] = nullptr;
    free_slot(slot);
    return 0;
  }
  if (u->standard) {
    if (u->stream && u->stream != stdin) std::fflush(u->stream);
    free_slot(slot);
    return 0;
  }
  int rc;
  if (u->stream) {
    rc = std::fclose(u->stream);
  } else {
    rc = ::close(u->fd);
    if (rc != 0 && abandon && errno == ENOSPC) rc = 0;
  }
  if (rc != 0) status = udMapErrno(errno);
  std::string second = u->second ? u->second->str() : "";
  std::string target = u->spec.str();
  if (u->access == 6) {
    // A spool file that the print command did not take is kept: it is all there is of the
    // output. One that was not written completely is deleted.
    const bool written = status == 0;
    if (written) status = print_spool(u->printer.str(), second);
    if (!written || status == 0) ::unlink(second.c_str());
  } else if (abandon || status != 0) {
    // Abandoned, or not completely written: a new file is deleted, the temporary of a
    // replacement is deleted and the old file stays as it was.
    if (u->access == 2) ::unlink(target.c_str());
    if (u->access == 3) ::unlink(second.c_str());
  } else if (u->access == 3) {
    // The temporary takes the target's place in one step, so the target is never missing.
    if (::rename(second.c_str(), target.c_str()) != 0) {
      status = udMapErrno(errno);
      ::unlink(second.c_str());
    }
  }
  free_slot(slot);
  return status;
}

void udAbandonDeletes(int32_t slot, std::string_view path) {
  if (slot_of(slot) == nullptr) return;
  UdAbandon& a = udAbandonTbl[slot];
  note_abandon(slot, a.fd, a.stream != 0, std::string(path), true);
}

void udAbandonAll() {
  if (!g_slots_ready) return;
  for (int i = 0; i < UD_SLOTS; ++i) {
    UdAbandon& a = udAbandonTbl[i];
    if (a.fd > 2) {
      if (a.stream) {
        // The C stream stays open until the process ends and may still flush its buffer:
        // its descriptor is pointed at /dev/null so that nothing reaches the file, or a
        // file that might later get the same descriptor number.
        int null_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null_fd >= 0) {
          ::dup2(null_fd, a.fd);
          ::close(null_fd);
        }
      } else {
        ::close(a.fd);
      }
    }
    if (a.remove) ::unlink(a.path);
    a.fd = -1;
    a.remove = 0;
  }
}

int32_t udRead(int32_t slot, int32_t size, char* buffer) {
  UdFcb* u = slot_of(slot);
  if (u == nullptr) return -14;
  if (size < 0) return -121;
  if (u->kind == 2) {
    FILE* f = u->stream;
    // The line is read up to its LF in one call, into a buffer kept from line to line.
    static char* line = nullptr;
    static size_t capacity = 0;
    const ssize_t got = getline(&line, &capacity, f);
    if (got < 0) {
      u->text_known = 0;
      return std::ferror(f) ? udMapErrno(errno) : -23;
    }
    u->text_at += got;
    size_t length = static_cast<size_t>(got);
    const bool ended = length > 0 && line[length - 1] == '\n';
    if (ended) {
      --length;
      if (length > 0 && line[length - 1] == '\r') --length;  // CR LF
    } else {
      if (std::ferror(f)) return udMapErrno(errno);
      // A Ctrl-Z as the last byte of the file ends it.
      if (length > 0 && line[length - 1] == 0x1A && --length == 0) return -23;
    }
    // The NULs of the line are dropped; at most size characters are kept.
    int32_t n = 0;
    if (std::memchr(line, '\0', length) == nullptr) {
      n = static_cast<int32_t>(std::min(length, static_cast<size_t>(size)));
      std::memcpy(buffer, line, static_cast<size_t>(n));
    } else {
      for (size_t k = 0; k < length; ++k)
        if (line[k] != '\0' && n < size) buffer[n++] = line[k];
    }
    if (n < size) buffer[n] = ' ';
    return n;
  }
  if (u->kind == 4) {
    FILE* f = u->stream;
    u->text_known = 0;
    if (u->record_length > 0) {
      // At most size bytes of the record are kept; the rest of it is passed over, so the
      // next read starts at the next record.
      int c = getc_unlocked(f);
      if (c == EOF) return std::ferror(f) ? udMapErrno(errno) : -23;
      ungetc(c, f);
      int32_t keep = size < u->record_length ? size : u->record_length;
      size_t got = std::fread(buffer, 1, static_cast<size_t>(keep), f);
      if (std::ferror(f)) return udMapErrno(errno);
      int32_t rest = u->record_length - keep;
      if (rest > 0 && std::fseek(f, rest, SEEK_CUR) != 0) return udMapErrno(errno);
      return static_cast<int32_t>(got);
    }
    char digits[4];
    size_t got = std::fread(digits, 1, 4, f);
    if (got == 0) return std::ferror(f) ? udMapErrno(errno) : -23;
    if (got < 4) return -38;
    int32_t len = 0;
    for (char d : digits) {
      if (d < '0' || d > '9') return -38;
      len = len * 10 + (d - '0');
    }
    int32_t keep = len < size ? len : size;
    if (std::fread(buffer, 1, static_cast<size_t>(keep), f) != static_cast<size_t>(keep)) return -157;
    for (int32_t i = keep; i < len; ++i)
      if (getc_unlocked(f) == EOF) return -157;
    return keep;
  }
  ssize_t got;
  do got = ::read(u->fd, buffer, static_cast<size_t>(size));
  while (got < 0 && errno == EINTR);
  return got < 0 ? udMapErrno(errno) : static_cast<int32_t>(got);
}

int32_t udWrite(int32_t slot, int32_t count, const char* data) {
  UdFcb* u = slot_of(slot);
  if (u == nullptr) return -14;
  u->text_known = 0;
  if (u->kind == 2) {
    FILE* f = u->stream;
    if (count == -1) {
      if (std::fputs("\f\n", f) == EOF) return udMapErrno(errno);
      return 0;
    }
    // A NUL or a line feed in the text ends a piece: the pieces go out joined, without it.
    const char* p = data;
    const char* const end = data + (count > 0 ? count : 0);
    while (p < end) {
      const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
      const char* stop = lf != nullptr ? lf : end;
      const char* nul = static_cast<const char*>(std::memchr(p, '\0', static_cast<size_t>(stop - p)));
      if (nul != nullptr) stop = nul;
      const size_t piece = static_cast<size_t>(stop - p);
      if (piece > 0 && std::fwrite(p, 1, piece, f) != piece) return udMapErrno(errno);
      if (stop == end) break;
      p = stop + 1;
    }
    if (putc_unlocked('\n', f) == EOF) return udMapErrno(errno);
    return 0;
  }
  if (u->kind == 4) {
    FILE* f = u->stream;
    if (u->record_length > 0) {
      // A fixed record is always the record length: the caller's bytes (at most that many),
      // then blanks, so that nothing beyond the caller's data is read.
      int32_t n = count < 0 ? 0 : count > u->record_length ? u->record_length : count;
      if (n > 0 && std::fwrite(data, 1, static_cast<size_t>(n), f) != static_cast<size_t>(n))
        return udMapErrno(errno);
      for (int32_t i = n; i < u->record_length; ++i)
        if (putc_unlocked(' ', f) == EOF) return udMapErrno(errno);
      return 0;
    }
    if (count < 0 || count > 9999) return -121;
    char digits[5];
    std::snprintf(digits, sizeof digits, "%04d", count);
    if (std::fwrite(digits, 1, 4, f) != 4 ||
        std::fwrite(data, 1, static_cast<size_t>(count), f) != static_cast<size_t>(count))
      return udMapErrno(errno);
    return 0;
  }
  ssize_t put_n;
  do put_n = ::write(u->fd, data, static_cast<size_t>(count));
  while (put_n < 0 && errno == EINTR);
  return put_n < 0 ? udMapErrno(errno) : static_cast<int32_t>(put_n);
}

int32_t udWriteEnded(int32_t slot, int32_t count, const char* data) {
  if (count < 1) return udWrite(slot, 0, data);
  UdFcb* u = slot_of(slot);
  if (u == nullptr) return -14;
  if (u->kind != 2) return udWrite(slot, count - 1, data);
  if (char* at = udStreamRoom(*u, count)) {
    std::memcpy(at, data, static_cast<size_t>(count));
    udLineTaken(*u, count);
    return 0;
  }
  u->text_known = 0;
  const size_t n = static_cast<size_t>(count);
  if (fwrite_unlocked(data, 1, n, u->stream) != n) return udMapErrno(errno);
  return 0;
}

namespace {

// Up to count bytes at offset by pread (fewer at the end of the file), or a status.
int32_t read_at(int fd, int64_t offset, int32_t count, char* buffer) {
  int32_t done = 0;
  while (done < count) {
    ssize_t got = ::pread(fd, buffer + done, static_cast<size_t>(count - done), offset + done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return udMapErrno(errno);
    if (got == 0) break;
    done += static_cast<int32_t>(got);
  }
  return done;
}

// Whether another slot holds the file of u open for writing.
bool written_elsewhere(const UdFcb& u) {
  for (UdFcb* other : udFcbTbl)
    if (other != nullptr && other != &u && other != &CFI_null_udfcb && other->fd >= 0 && other->access != 1 &&
        other->device == u.device && other->inode == u.inode)
      return true;
  return false;
}

// A read of a read-only regular file served from the run read ahead, the run read anew from
// offset where it does not hold the bytes asked for: what read_at gives. -1 where the run
// cannot serve the read (another slot may write the file, no room for the run, or reading
// it failed): the caller reads directly.
int32_t read_ahead(UdFcb& u, int64_t offset, int32_t count, char* buffer) {
  if (!u.regular) return -1;
  // A run read while no other slot held the file open for writing, with no slot opened for
  // writing since, still holds what the file holds: only a new run needs the table looked at.
  const bool held = u.read_ahead != nullptr && u.read_ahead_opens == g_writable_opens && offset >= u.read_ahead_at &&
                    offset + count <= u.read_ahead_at + u.read_ahead_valid;
  if (!held) {
    if (written_elsewhere(u)) {
      u.read_ahead_valid = 0;
      return -1;
    }
    if (u.read_ahead == nullptr) u.read_ahead = static_cast<char*>(SM_alloc_persistent(kUdReadAhead));
    if (u.read_ahead == nullptr) return -1;
    const int32_t got = read_at(u.fd, offset, kUdReadAhead, u.read_ahead);
    if (got < 0) {
      u.read_ahead_valid = 0;
      return -1;
    }
    u.read_ahead_at = offset;
    u.read_ahead_valid = got;
    u.read_ahead_opens = g_writable_opens;
  }
  // Past the end of the file the run holds what pread gives there: the bytes up to it.
  const int32_t from = static_cast<int32_t>(offset - u.read_ahead_at);
  const int32_t n = std::min(count, u.read_ahead_valid - from);
  std::memcpy(buffer, u.read_ahead + from, static_cast<size_t>(n));
  return n;
}

}  // namespace

int32_t udBlkRead(int32_t slot, int64_t offset, int32_t count, char* buffer) {
  UdFcb* u = slot_of(slot);
  if (u == nullptr || u->fd < 0) return -14;
  if (u->access == 1 && u->stream == nullptr && count > 0 && count < kUdReadAhead && offset >= 0) {
    const int32_t n = read_ahead(*u, offset, count, buffer);
#ifdef VNRX_CHECK_TRACKING
    // The check build reads the same bytes directly and compares.
    if (n >= 0) {
      std::string direct(static_cast<size_t>(count), '\0');
      if (read_at(u->fd, offset, count, direct.data()) != n || std::memcmp(direct.data(), buffer, static_cast<size_t>(n)) != 0) {
        std::fprintf(stderr, "block read: the run read ahead differs from the file\n");
        std::abort();
      }
    }
#endif
    if (n >= 0) return n;
  }
  return read_at(u->fd, offset, count, buffer);
}

int32_t udBlkWrite(int32_t slot, int64_t offset, int32_t count, const char* data) {
  UdFcb* u = slot_of(slot);
  if (u == nullptr || u->fd < 0) return -14;
  int32_t done = 0;
  while (done < count) {
    ssize_t n = (u->access == 4)
                    ? ::write(u->fd, data + done, static_cast<size_t>(count - done))
                    : ::pwrite(u->fd, data + done, static_cast<size_t>(count - done), offset + done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return udMapErrno(errno);
    done += static_cast<int32_t>(n);
  }
  return done;
}

int32_t udSeek(int32_t slot, int64_t offset) {
  UdFcb* u = slot_of(slot);
  if (u == nullptr) return -14;
  u->text_known = 0;
  if (u->stream) {
    long at = static_cast<long>(u->kind == 4 && u->record_length > 0 ? offset * u->record_length : offset);
    return std::fseek(u->stream, at, SEEK_SET) == 0 ? 0 : udMapErrno(errno);
  }
  return ::lseek(u->fd, (offset / 512) * 512, SEEK_SET) < 0 ? udMapErrno(errno) : 0;
}

int64_t udNote(int32_t slot) {
  UdFcb* u = slot_of(slot);
  if (u == nullptr) return -14;
  if (u->stream) {
#ifndef VNRX_CHECK_TRACKING
    if (u->kind == 2 && u->text_known) return u->text_at;
#endif
    long at = std::ftell(u->stream);
    if (at < 0) return udMapErrno(errno);
#ifdef VNRX_CHECK_TRACKING
    // The check build asks the C library every time and compares.
    if (u->kind == 2 && u->text_known && u->text_at != at) {
      std::fprintf(stderr, "text stream: the kept position %lld is not %ld\n", static_cast<long long>(u->text_at), at);
      std::abort();
    }
#endif
    if (u->kind == 2) {
      u->text_at = at;
      u->text_known = 1;
    }
    return u->kind == 4 && u->record_length > 0 ? at / u->record_length : at;
  }
  off_t at = ::lseek(u->fd, 0, SEEK_CUR);
  return at < 0 ? udMapErrno(errno) : at;
}

int32_t udCheck(std::string_view name, int32_t type) {
  cmsg spec;
  int32_t st = udSetSpec(name, type, UD_ADD_EXT | UD_NUL, spec, nullptr);
  if (st < 0) return st;
  std::string path = spec.str();
  struct stat s;
  if (::stat(path.c_str(), &s) == 0) return 0;
  int32_t mapped = udMapErrno(errno);
  if (mapped == -1) {
    std::string dir = directory_of(path);
    if (!dir.empty() && ::stat(dir.c_str(), &s) != 0) return -42;
  }
  return mapped;
}

int32_t udDelete(std::string_view name, int32_t type) {
  for (int32_t t : {type, 0}) {
    cmsg spec;
    int32_t st = udSetSpec(name, t, UD_ADD_EXT | UD_NUL, spec, nullptr);
    if (st < 0) return st;
    std::string path = spec.str();
    struct stat s;
    int32_t result;
    if (::lstat(path.c_str(), &s) == 0 && S_ISDIR(s.st_mode)) {
      if (::rmdir(path.c_str()) == 0) return 0;
      result = errno == ENOTEMPTY || errno == EEXIST ? udMapErrno(ENOTEMPTY)
               : errno == EACCES ? -10 : udMapErrno(errno);
    } else {
      if (::unlink(path.c_str()) == 0) return 0;
      result = udMapErrno(errno);
    }
    if (t == 0 || type == 0) return result;
  }
  return -1;
}

int32_t udRename(std::string_view name, int32_t type, std::string_view new_name) {
  for (int32_t t : {type, 0}) {
    cmsg from, to;
    int32_t st = udSetSpec(name, t, UD_ADD_EXT | UD_NUL, from, nullptr);
    if (st < 0) return st;
    std::string src = from.str();
    std::string_view nn = new_name;
    while (!nn.empty() && nn.back() == ' ') nn.remove_suffix(1);
    bool has_dir = nn.find('/') != std::string_view::npos || nn.find('\\') != std::string_view::npos;
    if (has_dir) {
      st = udSetSpec(nn, type, UD_ADD_EXT | UD_NUL, to, nullptr);
    } else {
      std::string dir = directory_of(src);
      st = dir.empty() ? udSetSpec(nn, type, UD_ADD_EXT | UD_NUL, to, nullptr)
                       : udMerge(dir, type, nn, to);
    }
    if (st < 0) return st;
    // An existing file of the new name is never replaced, as the rename of the C run time
    // of Windows refuses it too.
    const std::string target = to.str();
    int rc = ::renameat2(AT_FDCWD, src.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
    if (rc != 0 && errno == EINVAL) {  // a file system without the flag
      struct stat s;
      if (::lstat(target.c_str(), &s) == 0) return -4;
      rc = ::rename(src.c_str(), target.c_str());
    }
    if (rc == 0) return 0;
    if (errno == EEXIST) return -4;
    int32_t result = udMapErrno(errno);
    if (t == 0 || type == 0) return result;
  }
  return -1;
}

int32_t udCreDir(std::string_view name) {
  cmsg spec;
  int32_t st = udSetSpec(name, 100, UD_NUL, spec, nullptr);
  if (st < 0) return st;
  return ::mkdir(spec.str().c_str(), 0777) == 0 ? 0 : udMapErrno(errno);
}

int32_t udGetHdr(std::string_view name, int32_t type, int32_t, FileHdr& hdr) {
  cmsg spec;
  int32_t st = udSetSpec(name, type, UD_ADD_EXT | UD_TYPE_FROM_EXT | UD_NUL, spec, nullptr);
  if (st < 0) return st;
  hdr.type = st;
  struct stat s;
  if (::stat(spec.str().c_str(), &s) != 0) return udMapErrno(errno);
  set_hdr(hdr, s);
  std::string p = spec.str();
  std::string entry = p.substr(p.rfind('/') == std::string::npos ? 0 : p.rfind('/') + 1);
  hdr.entry.length = static_cast<int32_t>(entry.size() > 32 ? 32 : entry.size());
  std::memcpy(hdr.entry.chars, entry.data(), static_cast<size_t>(hdr.entry.length));
  return 0;
}

int32_t udGetType(std::string_view name, int32_t type) {
  cmsg spec;
  int32_t found = udSetSpec(name, type, UD_TYPE_FROM_EXT | UD_NUL, spec, nullptr);
  if (found < 0) return found;
  struct stat s;
  if (::stat(spec.str().c_str(), &s) != 0) return udMapErrno(errno);
  return S_ISDIR(s.st_mode) ? 100 : found;
}

int32_t udChkPriv(int32_t) {
  cmsg login;
  udLogname(login);
  if (login.length == 0) return 0;
  gid_t groups[256];
  int n = ::getgroups(256, groups);
  if (n < 0) return 0;
  for (int i = 0; i < n; ++i)
    if (const group* g = ::getgrgid(groups[i]); g != nullptr && std::strcmp(g->gr_name, "VNRX_MANAGER") == 0)
      return 1;
  return 0;
}

int32_t udDirOpn(std::string_view directory, int32_t option, std::string_view pattern,
                 cmsg& name_out) {
  ready_slots();
  (void)pattern;
  cmsg spec;
  int32_t st = udSetSpec(directory, 100, UD_FULL | UD_EMPTY_OK | UD_NUL, spec, nullptr);
  if (st < 0) return st;
  int32_t slot = -1;
  for (int32_t i = 0; i < UD_SLOTS; ++i)
    if (udFcbTbl[i] == &CFI_null_udfcb) {
      slot = i;
      break;
    }
  if (slot < 0) return -22;
  std::string path = spec.length ? spec.str() : ".";
  errno = 0;
  mddi::dir_listing* d = mddi::opendir(path.c_str());
  if (d == nullptr) {
    int32_t s = udMapErrno(errno ? errno : ENOENT);
    return s < 0 ? s : -1;
  }
  auto* u = static_cast<UdFcb*>(SM_alloc_persistent(sizeof(UdFcb)));
  std::memset(static_cast<void*>(u), 0, sizeof *u);
  u->kind = 5;
  u->access = option & 0x7FFF;
  u->fd = -1;
  u->dir = d;
  u->spec = spec;
  if ((option & 1) && !pattern.empty()) {
    auto* p = static_cast<cmsg*>(SM_alloc_persistent(sizeof(cmsg)));
    *p = cmsg{};
    put(*p, pattern);
    u->patterns[0] = p;
  }
  udFcbTbl[slot] = u;
  name_out = spec;
  return slot;
}

namespace {
// Whether a name matches one of the comma-separated patterns of a listing.
bool matches_patterns(std::string_view patterns, std::string_view name) {
  size_t start = 0;
  while (start <= patterns.size()) {
    size_t comma = patterns.find(',', start);
    if (comma == std::string_view::npos) comma = patterns.size();
    std::string_view one = patterns.substr(start, comma - start);
    while (!one.empty() && one.front() == ' ') one.remove_prefix(1);
    while (!one.empty() && one.back() == ' ') one.remove_suffix(1);
    if (!one.empty() && udMatch(one, name)) return true;
    start = comma + 1;
  }
  return false;
}
}  // namespace

int32_t udDirGet(int32_t slot, FileHdr& hdr) {
  UdFcb* u = slot_of(slot);
  if (u == nullptr || u->kind != 5) return -14;
  for (;;) {
    const char* entry = mddi::readdir(u->dir);
    if (entry == nullptr) return 1;
    std::string_view name(entry);
    if (name.size() > 30 || name.empty() || name[0] == '.') continue;
    const auto* patterns = static_cast<const cmsg*>(u->patterns[0]);
    if ((u->access & 1) && patterns && !matches_patterns(patterns->view(), name)) continue;
    std::string path = u->spec.str();
    if (!path.empty() && path.back() != '/') path += '/';
    path += name;
    struct stat s;
    bool known = ::stat(path.c_str(), &s) == 0;
    hdr = FileHdr{};
    hdr.entry.length = static_cast<int32_t>(name.size());
    std::memcpy(hdr.entry.chars, name.data(), name.size());
    cmsg spec;
    int32_t type = udSetSpec(name, 0, UD_TYPE_FROM_EXT | UD_NO_CASE, spec, nullptr);
    hdr.type = type > 0 ? type : 0;
    if (known && S_ISDIR(s.st_mode)) hdr.type = 100;
    hdr.record_length = -1;
    if (known && !(u->access & 2)) set_hdr(hdr, s);
    else hdr.valid = 1;
    return 0;
  }
}

int32_t udDirSpc(int32_t slot, std::string_view name, cmsg& out) {
  UdFcb* u = slot_of(slot);
  if (u == nullptr || u->kind != 5) return -14;
  if (name.empty()) {
    out = u->spec;
    return 0;
  }
  return udMerge(u->spec.view(), 0, name, out);
}

int32_t udDirCls(int32_t slot) { return udClose(slot, 0); }

namespace {
// The path of a name for the attribute routines (default extension, then as given).
int32_t stat_name(std::string_view name, int32_t type, std::string& path, struct stat& s) {
  for (int32_t t : {type, 0}) {
    cmsg spec;
    int32_t st = udSetSpec(name, t, UD_ADD_EXT | UD_NUL, spec, nullptr);
    if (st < 0) return st;
    path = spec.str();
    if (::stat(path.c_str(), &s) == 0) return 0;
    if (t == 0 || type == 0 || errno != ENOENT) break;
  }
  return udMapErrno(errno);
}
}  // namespace

int32_t udDirOp2(int32_t slot, std::string_view subdirectory, cmsg& name_out) {
  UdFcb* parent = slot_of(slot);
  if (parent == nullptr || parent->kind != 5) return -14;
  std::string sub(subdirectory);
  cmsg second;
  put(second, sub);
  cmsg spec;
  int32_t st = udSetSpec(parent->spec.view(), 100, UD_MERGE | UD_NUL, spec, &second);
  if (st < 0) return st;
  int32_t child = udDirOpn(spec.view(), parent->access, "", name_out);
  if (child < 0) return child;
  udFcbTbl[child]->access |= 0x8000;
  udFcbTbl[child]->patterns[0] = parent->patterns[0];
  udFcbTbl[child]->patterns[1] = parent->patterns[1];
  return child;
}

int32_t udGetOSDate(std::string_view name, int32_t type, int32_t which, int64_t& time_out) {
  std::string path;
  struct stat s;
  int32_t st = stat_name(name, type, path, s);
  if (st < 0) return st;
  if (which == 1) time_out = s.st_ctime;
  else if (which == 2) time_out = s.st_mtime;
  else if (which == 3) time_out = s.st_atime;
  else return -121;
  return 0;
}

int32_t udGetOwner(std::string_view name, int32_t type, int32_t& group, int32_t& user) {
  std::string path;
  struct stat s;
  int32_t st = stat_name(name, type, path, s);
  if (st < 0) return st;
  group = 0;
  user = 0;
  return 0;
}

int32_t udGetProt(std::string_view name, int32_t type, int32_t& protection) {
  std::string path;
  struct stat s;
  int32_t st = stat_name(name, type, path, s);
  if (st < 0) return st;
  int32_t m = static_cast<int32_t>(s.st_mode & 07777);
  protection = ((m >> 9) & 7) << 12 | ((m >> 6) & 7) << 8 | ((m >> 3) & 7) << 4 | (m & 7);
  return 0;
}

int32_t udModProt(std::string_view name, int32_t type, int32_t protection) {
  std::string path;
  struct stat s;
  int32_t st = stat_name(name, type, path, s);
  if (st < 0) return st;
  mode_t m = static_cast<mode_t>(((protection >> 12) & 7) << 9 | ((protection >> 8) & 7) << 6 |
                                 ((protection >> 4) & 7) << 3 | (protection & 7));
  return ::chmod(path.c_str(), m) == 0 ? 0 : udMapErrno(errno);
}

int32_t udModHdr(std::string_view name, int32_t type, int32_t mask, const FileHdr& hdr) {
  if (mask & (1 | 0x80)) return -123;
  if (!(mask & 2)) return 0;
  std::string path;
  struct stat s;
  int32_t st = stat_name(name, type, path, s);
  if (st < 0) return st;
  mode_t m = 0;
  for (int32_t i = 0; i < hdr.protection.length && i < 3; ++i) {
    char c = hdr.protection.chars[i];
    if (c < '0' || c > '7') return -121;
    m = static_cast<mode_t>(m * 8 + static_cast<mode_t>(c - '0'));
  }
  return ::chmod(path.c_str(), m) == 0 ? 0 : udMapErrno(errno);
}

int32_t udPurge(std::string_view, int32_t) { return 0; }
int32_t udCopy() { return 2; }
int32_t udReserve() { return -123; }
int32_t udUnreserve() { return -123; }
int32_t udModOwner() { return -123; }
int32_t udSetup() { return -121; }

int32_t udResolveLink(std::string_view name, cmsg& out) {
  put(out, name);
  return 0;
}
