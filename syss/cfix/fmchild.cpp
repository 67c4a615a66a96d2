// File-channel layer: child programs. The argument list of the next child, starting a
// child, waiting for it and forgetting it, the return value a child leaves for its parent,
// and the names of the machine-format table.
//
// A child is started with an argument vector (posix_spawn), never through a shell: the
// program and each appended argument are separate elements, so blanks and characters a
// shell would act on reach the child unchanged.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "syss/cfix/fcb.h"
#include "syss/cfix/fm.h"
#include "syss/mach/mach.h"
#include "syss/shar/env.h"
#include "syss/sm/sm.h"
#include "syss/shar/text_helpers.h"

extern char** environ;

namespace {

// The argument list: slot 0 is the program's command, slots 1 to 127 the arguments.
constexpr int kArgSlots = 128;
constexpr int kArgRoom = 132;
char g_args[kArgSlots][kArgRoom];
int32_t g_arg_length[kArgSlots];
int32_t g_arg_count = 1;

// One child started with or without waiting, newest first.
struct ChildEntry {
  int32_t pid;
  int32_t termination;
  int32_t state;  // 1 running, 0 ended
  ChildEntry* next;
};
ChildEntry* g_children = nullptr;

// Detached children are not recorded; they are reaped here so that none stays a zombie.
constexpr int kDetached = 64;
pid_t g_detached[kDetached];
int g_detached_count = 0;

void reap_detached() {
  int kept = 0;
  for (int i = 0; i < g_detached_count; ++i) {
    int ws;
    pid_t r = ::waitpid(g_detached[i], &ws, WNOHANG);
    if (r == 0) g_detached[kept++] = g_detached[i];
  }
  g_detached_count = kept;
}

ChildEntry* find_child(int32_t pid) {
  for (ChildEntry* e = g_children; e; e = e->next)
    if (e->pid == pid) return e;
  return nullptr;
}

int32_t exit_status_of(const ChildEntry& e) { return (e.termination & 0xFF) == 0 ? 1 : -1; }

// Waits for one recorded child (an interrupted wait is repeated) and marks it ended.
void wait_for(ChildEntry& e) {
  if (e.state == 0) return;
  int ws = 0;
  pid_t r;
  do r = ::waitpid(e.pid, &ws, 0);
  while (r < 0 && errno == EINTR);
  if (r < 0) {
    // The system no longer knows the child: it has ended, but how is not known, so it is
    // not reported as a success.
    e.termination = 0xFF;
  } else if (WIFEXITED(ws)) {
    e.termination = WEXITSTATUS(ws);
  } else if (WIFSIGNALED(ws)) {
    e.termination = 128 + WTERMSIG(ws);
  } else {
    e.termination = 0xFF;
  }
  e.state = 0;
}

void put(cmsg& out, std::string_view s) {
  size_t n = s.size() > static_cast<size_t>(L_SPEC) ? L_SPEC : s.size();
  std::memcpy(out.chars, s.data(), n);
  out.length = static_cast<int32_t>(n);
}

// Splits a program text at blanks into argument-vector elements (no shell, no quoting).
void split_blanks(std::string_view text, std::vector<std::string>& out) {
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    size_t start = i;
    while (i < text.size() && text[i] != ' ') ++i;
    if (i > start) out.emplace_back(text.substr(start, i - start));
  }
}

std::string trimmed(const cmsg& c) { return std::string(trim_right(c.view())); }

// The program of a child by its kind: the argument-vector elements it begins with.
int32_t command_of(int32_t kind, const cmsg& program, std::vector<std::string>& argv) {
  std::string name = trimmed(program);
  switch (kind) {
    case 1:
    case 2: {
      if (name.size() > 30) return CFI_FILENAME_OUT_OF_RANGE;
      const char* dir = ENV_translate_variable(kind == 1 ? "VNRX_ROOT_DIR" : "VNRX_USERFCN");
      if (kind == 2 && dir == nullptr) dir = "VNRX_USERFCN";
      cmsg d, n, merged;
      put(d, dir ? dir : "");
      put(n, name);
      int32_t st = 0;
      fm1860(d, 0, n, merged, st);
      if (st < 0) return st;
      argv.push_back(merged.str());
      return 0;
    }
    case 3:
    case 4:
      split_blanks(name, argv);
      break;
    case 5: {
      if (name.empty()) {
        const char* editor = ENV_translate_variable("VNRX_EDITOR");
        name = editor && editor[0] ? editor : "notepad";
      }
      split_blanks(name, argv);
      break;
    }
    default:
      return CFI_BAD_PARAMETER;
  }
  if (argv.empty()) return CFI_BAD_PARAMETER;
  return 0;
}

// Starts the process: no descriptors but standard input, output and error are passed on;
// the environment and current directory are the parent's. A detached child gets a session
// of its own.
int32_t spawn(const std::vector<std::string>& argv, bool detached, pid_t& pid) {
  std::vector<char*> v;
  v.reserve(argv.size() + 1);
  for (const std::string& a : argv) v.push_back(const_cast<char*>(a.c_str()));
  v.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  posix_spawnattr_init(&attr);
  short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
  if (detached) flags |= POSIX_SPAWN_SETSID;
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setflags(&attr, flags);
  // A program given with a directory is run as named; a bare name is looked up on PATH.
  bool has_dir = argv[0].find('/') != std::string::npos;
  int rc = has_dir ? posix_spawn(&pid, v[0], &actions, &attr, v.data(), environ)
                   : posix_spawnp(&pid, v[0], &actions, &attr, v.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) {
    cfiCom.last_system_error = rc;
    return CFI_SYSTEM_ERROR;
  }
  return 0;
}

std::string temp_dir() {
  const char* t = std::getenv("TMPDIR");
  std::string d = t && t[0] ? t : "/tmp";
  while (d.size() > 1 && d.back() == '/') d.pop_back();
  return d;
}

// The file in which a child leaves its return value.
cmsg return_file(int32_t pid) {
  cmsg c;
  put(c, temp_dir() + "/spawn_" + std::to_string(pid) + ".tmp");
  return c;
}

}  // namespace

void fm2310(int32_t& status) {
  for (int i = 0; i < kArgSlots; ++i) g_arg_length[i] = 0;
  g_arg_count = 1;
  status = 0;
}

namespace {
int32_t append_argument(std::string_view text) {
  if (g_arg_count >= kArgSlots) return CFI_BAD_PARAMETER;
  std::memcpy(g_args[g_arg_count], text.data(), text.size());
  g_arg_length[g_arg_count] = static_cast<int32_t>(text.size());
  ++g_arg_count;
  return 0;
}
}  // namespace

void fm2320(const int32_t&, const cmsg& text, int32_t& status) {
  if (text.length < 0 || text.length > 130) {
    status = CFI_BAD_PARAMETER;
    return;
  }
  status = append_argument(text.view());
}

void fm2330(const cmsg& name, const cmsg& value, int32_t& status) {
  if (name.length < 0 || value.length < 0 || name.length + value.length + 3 > kArgRoom) {
    status = CFI_BAD_PARAMETER;
    return;
  }
  char buf[kArgRoom];
  int32_t n = 0;
  buf[n++] = '-';
  std::memcpy(buf + n, name.chars, static_cast<size_t>(name.length));
  n += name.length;
  if (value.length > 0) {
    buf[n++] = ':';
    std::memcpy(buf + n, value.chars, static_cast<size_t>(value.length));
    n += value.length;
  }
  status = append_argument(std::string_view(buf, static_cast<size_t>(n)));
}

int32_t FM_argument_count() { return g_arg_count; }

void fm2300(const int32_t& mode, const cmsg& program, const cmsg&, int32_t& pid_out,
            int32_t& exit_status, int32_t& status) {
  int32_t kind = mode % 100, how = mode / 100;
  if (mode <= 0 || kind > 5 || kind == 0 || how > 2 || program.length < 0 || program.length > L_SPEC) {
    status = CFI_BAD_PARAMETER;
    return;
  }
  reap_detached();
  std::vector<std::string> argv;
  int32_t st = command_of(kind, program, argv);
  if (st < 0) {
    status = st;
    return;
  }
  std::fflush(nullptr);
  for (int32_t i = 1; i < g_arg_count; ++i)
    argv.emplace_back(g_args[i], static_cast<size_t>(g_arg_length[i]));
  // The entry is taken before the child starts and the ending signals are held until it
  // is in the list, so that a run ended by a signal always finds its child to stop (the
  // child's own signal mask is set by the start).
  auto* e = how == 1 ? nullptr : static_cast<ChildEntry*>(SM_alloc_persistent(sizeof(ChildEntry)));
  sigset_t ending, before;
  sigemptyset(&ending);
  for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&ending, s);
  sigprocmask(SIG_BLOCK, &ending, &before);
  pid_t pid = 0;
  st = spawn(argv, how == 1, pid);
  if (st >= 0 && e != nullptr) {
    e->pid = static_cast<int32_t>(pid);
    e->termination = 0;
    e->state = 1;
    e->next = g_children;
    g_children = e;
  }
  sigprocmask(SIG_SETMASK, &before, nullptr);
  if (st < 0) {
    if (e != nullptr) SM_free(e);
    status = st;
    return;
  }
  status = 0;
  if (how == 1) {
    if (g_detached_count < kDetached) g_detached[g_detached_count++] = pid;
    pid_out = 0;
    return;
  }
  pid_out = e->pid;
  exit_status = 0;
  if (how == 0) {
    wait_for(*e);
    exit_status = exit_status_of(*e);
  }
}

void cfi_stop_children() {
  const int saved_errno = errno;
  for (ChildEntry* e = g_children; e; e = e->next) {
    if (e->state != 1) continue;
    // Termination first, so that the child abandons its own files; a child that has not
    // ended within two seconds is killed.
    ::kill(e->pid, SIGTERM);
    int ws = 0;
    bool ended = false;
    for (int tick = 0; tick < 200 && !ended; ++tick) {
      const pid_t r = ::waitpid(e->pid, &ws, WNOHANG);
      if (r == e->pid || (r < 0 && errno != EINTR)) {
        ended = true;
      } else {
        struct timespec pause {0, 10 * 1000 * 1000};
        ::nanosleep(&pause, nullptr);
      }
    }
    if (!ended) {
      ::kill(e->pid, SIGKILL);
      while (::waitpid(e->pid, &ws, 0) < 0 && errno == EINTR) {
      }
    }
    e->termination = 0xFF;
    e->state = 0;
  }
  errno = saved_errno;
}

void fm2301(const int32_t& pid, int32_t& status) {
  status = 0;
  for (ChildEntry** p = &g_children; *p; p = &(*p)->next) {
    if ((*p)->pid != pid) continue;
    if ((*p)->state != 0) {
      status = CFI_OPERATION_FAILED;
      return;
    }
    ChildEntry* gone = *p;
    *p = gone->next;
    SM_free(gone);
    return;
  }
}

void fm2340(const int32_t& pid, int32_t& exit_status, int32_t& status) {
  if (pid < 0) {
    status = CFI_CANNOT_GET_PROCESS_ID;
    return;
  }
  status = 0;
  if (pid == 0) {
    exit_status = 0;
    for (ChildEntry* e = g_children; e; e = e->next) {
      if (e->state == 0) continue;
      wait_for(*e);
      exit_status = exit_status_of(*e);
    }
    return;
  }
  ChildEntry* e = find_child(pid);
  if (e == nullptr) {
    status = CFI_CANNOT_GET_PROCESS_ID;
    return;
  }
  wait_for(*e);
  exit_status = exit_status_of(*e);
}

void fm2341(const int32_t& pid, int32_t& count) {
  if (pid < 0) {
    count = CFI_CANNOT_GET_PROCESS_ID;
    return;
  }
  count = 0;
  if (pid == 0) {
    for (ChildEntry* e = g_children; e; e = e->next)
      if (e->state != 0) {
        ++count;
        wait_for(*e);
      }
    return;
  }
  ChildEntry* e = find_child(pid);
  if (e == nullptr) {
    count = CFI_CANNOT_GET_PROCESS_ID;
    return;
  }
  if (e->state != 0) {
    count = 1;
    wait_for(*e);
  }
}

void fm2342(const int32_t&, int32_t& status) { status = CFI_OPERATION_FAILED; }
void fm2360(const int32_t&, int32_t& answer) { answer = 1; }
void fm2361(const cmsg& name, int32_t& status) { fm1500(name, 0, status); }
void fm2370(int32_t& pid, int32_t& status) {
  pid = static_cast<int32_t>(::getpid());
  status = 0;
}

void fm2350(const int32_t& value, int32_t& status) {
  cmsg name = return_file(static_cast<int32_t>(::getpid()));
  int32_t chan = 0, st = 0;
  fm1000(name, 103, 80, chan);
  if (chan < 0) {
    status = CFI_CANNOT_GET_RETURN_STATUS;
    return;
  }
  struct {
    int32_t count;
    int32_t value;
  } record{4, value};
  fm1205(chan, &record, st);
  int32_t close_status = 0;
  fm1400(chan, st == 0 ? 100 : 101, close_status);
  status = st == 0 && close_status == 0 ? 0 : CFI_CANNOT_GET_RETURN_STATUS;
}

void fm2351(const int32_t& pid, int32_t& value, int32_t& status) {
  value = 0;
  ChildEntry* e = pid > 0 ? find_child(pid) : nullptr;
  if (e == nullptr) {
    status = CFI_CANNOT_GET_PROCESS_ID;
    return;
  }
  wait_for(*e);
  cmsg name = return_file(pid);
  int32_t chan = 0, st = 0;
  fm1000(name, 101, 80, chan);
  if (chan == CFI_FILE_NOT_FOUND) {
    status = 0;
    return;
  }
  if (chan < 0) {
    status = CFI_CANNOT_SET_RETURN_STATUS;
    return;
  }
  struct {
    int32_t count;
    char data[L_SPEC];
  } record{};
  fm1105(chan, &record, st);
  int32_t close_status = 0;
  fm1400(chan, 100, close_status);
  fm1510(name, 80, close_status);
  if (st != 0 || record.count != 4) {
    status = CFI_CANNOT_SET_RETURN_STATUS;
    return;
  }
  std::memcpy(&value, record.data, 4);
  status = 0;
}

void fm1873(const int32_t& index, cmsg& name) {
  int32_t row = index >= 64 && index <= 79 ? index - 64 : index;
  if (row < 0 || row >= MACH_TABLE_ROWS) {
    put(name, "????");
    return;
  }
  MACH_init_module();
  put(name, std::string_view(MACH_representations[row].tag, 4));
}

void fm1874(const cmsg& name, int32_t& index, int32_t& status) {
  index = 0;
  status = CFI_ILLEGAL_FORMAT;
  std::string_view n = name.view();
  if (n.empty()) return;
  MACH_init_module();
  for (int32_t row = 0; row < MACH_TABLE_ROWS; ++row) {
    std::string_view tag(MACH_representations[row].tag, 4);
    size_t len = n.size() < tag.size() ? n.size() : tag.size();
    if (n.substr(0, len) == tag.substr(0, len)) {
      index = row;
      status = 0;
      return;
    }
  }
}
