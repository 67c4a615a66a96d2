// Sub-commands for child programs and the machine-format converter runs of the layer.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "syss/cfix/fm.h"
#include "syss/console/console.h"
#include "syss/error/error.h"
#include "syss/shar/cmsg.h"
#include "tests/tools/svctool/svctool.h"

namespace {

// Fills the argument list from ITEMs: "a:TEXT" appends TEXT (fm2320), "s:NAME=VALUE" a
// switch (fm2330), "n:COUNT" COUNT arguments "x".
void fill_arguments(const std::vector<std::string>& items, size_t from) {
  int32_t st = 0;
  fm2310(st);
  for (size_t i = from; i < items.size(); ++i) {
    const std::string& it = items[i];
    std::string body = it.size() > 2 ? it.substr(2) : "";
    st = 0;
    if (it.rfind("a:", 0) == 0) {
      fm2320(0, to_cmsg(body), st);
    } else if (it.rfind("s:", 0) == 0) {
      size_t eq = body.find('=');
      fm2330(to_cmsg(body.substr(0, eq)), to_cmsg(eq == std::string::npos ? "" : body.substr(eq + 1)), st);
    } else if (it.rfind("n:", 0) == 0) {
      for (int32_t k = 0, n = to_int(body); k < n && st == 0; ++k) fm2320(0, to_cmsg("x"), st);
    } else {
      st = CFI_BAD_PARAMETER;
    }
    if (st != 0) svc_print("APPEND [" + it + "] " + outcome(st));
  }
}

// child-run MODE PROGRAM ITEM...: starts a child with the arguments of the ITEMs. A child
// that is not waited for (how 2) is then waited for with fm2340 and, with fm2341, counted.
// Every recorded child is forgotten at the end.
int run_child(const std::vector<std::string>& args) {
  if (args.size() < 2) return 2;
  fill_arguments(args, 2);
  svc_print("ARGUMENTS " + std::to_string(FM_argument_count()));
  int32_t mode = to_int(args[0]);
  int32_t pid = -1, exit_status = -99, st = 0;
  fm2300(mode, to_cmsg(args[1]), to_cmsg(""), pid, exit_status, st);
  std::string who = pid > 0 ? "a process id" : std::to_string(pid);
  svc_print("START " + outcome(st) + " PID " + who + " EXIT " + std::to_string(exit_status));
  if (st != 0 || pid <= 0) return 0;
  if (mode / 100 == 2) {
    int32_t forget = 0;
    fm2301(pid, forget);
    svc_print("FORGET RUNNING " + outcome(forget));
    fm2340(pid, exit_status, st);
    svc_print("WAIT " + outcome(st) + " EXIT " + std::to_string(exit_status));
  }
  // Waiting again gives the stored status; counting finds it no longer running.
  fm2340(pid, exit_status, st);
  svc_print("WAIT AGAIN " + outcome(st) + " EXIT " + std::to_string(exit_status));
  int32_t count = -1;
  fm2341(pid, count);
  svc_print("RUNNING " + std::to_string(count));
  fm2301(pid, st);
  svc_print("FORGET " + outcome(st));
  fm2340(pid, exit_status, st);
  svc_print("WAIT FORGOTTEN " + outcome(st));
  return 0;
}

// child-return VALUE: leaves VALUE for the parent (fm2350).
int run_return(const std::vector<std::string>& args) {
  if (args.size() != 1) return 2;
  int32_t st = 0;
  fm2350(to_int(args[0]), st);
  // On the error stream: the parent writes its own lines to standard output meanwhile.
  con::write_line("RETURN " + outcome(st), con::kStderr);
  return 0;
}

// child-parent VALUE: runs this program as a child with "child-return VALUE" without
// waiting, then takes the value it left (fm2351) and asks once more.
int run_parent(const std::vector<std::string>& args) {
  if (args.size() != 1) return 2;
  char self[4096];
  ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return 1;
  self[n] = '\0';
  int32_t st = 0, pid = 0, exit_status = 0, value = -1;
  fm2310(st);
  fm2320(0, to_cmsg("child-return"), st);
  fm2320(0, to_cmsg(args[0]), st);
  fm2300(203, to_cmsg(self), to_cmsg(""), pid, exit_status, st);
  svc_print("START " + outcome(st));
  fm2351(pid, value, st);
  svc_print("VALUE " + std::to_string(value) + " " + outcome(st));
  fm2351(pid, value, st);
  svc_print("AGAIN " + std::to_string(value) + " " + outcome(st));
  fm2301(pid, st);
  int32_t none = 0;
  fm2351(pid, value, none);
  svc_print("FORGOTTEN " + std::to_string(value) + " " + outcome(none));
  return 0;
}

// child-format NAME... | child-format-index INDEX...: the machine-format table's names.
int run_format(const std::vector<std::string>& args) {
  for (const std::string& a : args) {
    int32_t index = -1, st = 0;
    fm1874(to_cmsg(a), index, st);
    svc_print("FORMAT [" + a + "] " + std::to_string(index) + " " + outcome(st));
  }
  return 0;
}
int run_format_index(const std::vector<std::string>& args) {
  for (const std::string& a : args) {
    cmsg name;
    fm1873(to_int(a), name);
    svc_print("INDEX " + a + " [" + name.str() + "]");
  }
  return 0;
}

// The words of a small binary CL file: a GOTO record (1.0, 2.0, -0.5) and a post command
// with one vocabulary word (code 71), in the local (little-endian) form.
void cl_words(std::string& out) {
  const int32_t head1[4] = {40, 1, 5000, 5};
  const double values[3] = {1.0, 2.0, -0.5};
  const int32_t head2[6] = {24, 2, 2000, 1031, 0, 71};
  out.assign(reinterpret_cast<const char*>(head1), sizeof head1);
  out.append(reinterpret_cast<const char*>(values), sizeof values);
  out.append(reinterpret_cast<const char*>(head2), sizeof head2);
}

// convert-write NAME [abandon]: writes the small CL file through a type-21 channel and
// closes it with keep (or abandon).
int run_convert_write(const std::vector<std::string>& args) {
  if (args.empty() || args.size() > 2) return 2;
  int32_t disposition = args.size() == 2 && args[1] == "abandon" ? 1 : 0;
  int32_t chan = 0, st = 0;
  fm1000(to_cmsg(args[0]), 2, 21, chan);
  svc_print("OPEN " + outcome(chan));
  if (chan < 0) return 1;
  std::string data;
  cl_words(data);
  fm1201(chan, static_cast<int32_t>(data.size() / 4), data.data(), st);
  svc_print("WRITE " + outcome(st));
  fm1400(chan, disposition, st);
  svc_print("CLOSE " + outcome(st));
  return 0;
}

// convert-read NAME [stop|fatal]: reads a type-21 file record by record (length word, then
// the rest) and shows each record's integer words and reals; then closes the channel, or
// stops the layer with the channel open, or raises a fatal error.
int run_convert_read(const std::vector<std::string>& args) {
  if (args.empty() || args.size() > 2) return 2;
  int32_t chan = 0, st = 0;
  fm1000(to_cmsg(args[0]), 1, 21, chan);
  svc_print("OPEN " + outcome(chan));
  if (chan < 0) return 1;
  cmsg name;
  fm1440(chan, 10, name, st);
  std::string own = "/" + args[0] + ".clf";
  std::string spec = name.str();
  bool same = spec.size() >= own.size() && spec.compare(spec.size() - own.size(), own.size(), own) == 0;
  svc_print(same ? "READS THE FILE" : "READS A COPY");
  for (;;) {
    int32_t length = 0;
    fm1101(chan, 1, &length, st);
    if (st != 0) break;
    if (length < 16 || length > 1024) {
      svc_print("BAD LENGTH " + std::to_string(length));
      break;
    }
    int32_t words[256];
    fm1101(chan, (length - 4) / 4, words, st);
    if (st != 0) break;
    std::string line = "RECORD ";
    line += std::to_string(length);
    for (int i = 0; i < 3; ++i) {
      line += ' ';
      line += std::to_string(words[i]);
    }
    for (int32_t k = 3; k + 1 < (length - 4) / 4; k += 2) {
      if (words[1] == 5000) {
        double v;
        std::memcpy(&v, &words[k], 8);
        char buf[32];
        std::snprintf(buf, sizeof buf, " %g", v);
        line += buf;
      } else {
        char buf[32];
        std::snprintf(buf, sizeof buf, " %d:%d", words[k], words[k + 1]);
        line += buf;
      }
    }
    svc_print(line);
  }
  svc_print("END " + outcome(st));
  if (args.size() == 2 && args[1] == "stop") {
    fm1901(st);
    svc_print("STOP " + outcome(st));
    return 0;
  }
  if (args.size() == 2 && args[1] == "fatal") {
    svc_print("FATAL");
    ERROR_raise(__FILE__, __LINE__, 901, "test driver: fatal error while reading a converted copy");
  }
  fm1400(chan, 0, st);
  svc_print("CLOSE " + outcome(st));
  return 0;
}

// child-starts MODE:PROGRAM...: the status of each start with an empty argument list (a
// started child is waited for or forgotten).
int run_starts(const std::vector<std::string>& args) {
  for (const std::string& a : args) {
    size_t colon = a.find(':');
    if (colon == std::string::npos) return 2;
    int32_t st = 0, pid = -1, exit_status = -99;
    fm2310(st);
    int32_t mode = to_int(a.substr(0, colon));
    fm2300(mode, to_cmsg(a.substr(colon + 1)), to_cmsg(""), pid, exit_status, st);
    std::string who = pid > 0 ? "a process id" : std::to_string(pid);
    svc_print("START [" + a + "] " + outcome(st) + " PID " + who);
    if (pid > 0) {
      fm2340(pid, exit_status, st);
      fm2301(pid, st);
    }
  }
  return 0;
}

SvcRegistrar r8({"child-starts", "child-starts MODE:PROGRAM...  status of each start", run_starts});
SvcRegistrar r1({"child-run", "child-run MODE PROGRAM [a:TEXT|s:NAME=VALUE|n:COUNT]...", run_child});
SvcRegistrar r2({"child-return", "child-return VALUE  leave a value for the parent", run_return});
SvcRegistrar r3({"child-parent", "child-parent VALUE  run child-return and take its value", run_parent});
SvcRegistrar r4({"child-format", "child-format NAME...  index of a machine-format name", run_format});
SvcRegistrar r5({"child-format-index", "child-format-index INDEX...  name of an entry", run_format_index});
SvcRegistrar r6({"convert-write", "convert-write NAME  write a small CL file (type 21)", run_convert_write});
SvcRegistrar r7({"convert-read", "convert-read NAME  show the records of a CL file (type 21)", run_convert_read});

}  // namespace
