// Sub-commands for the file-channel layer and the operating-system file layer beneath it.
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>

#include "syss/cfix/fm.h"
#include "syss/error/decode.h"
#include "syss/error/error.h"
#include "syss/shar/cmsg.h"
#include "tests/tools/svctool/svctool.h"

namespace {

// file-open-many N PREFIX: opens N new text files PREFIX1, PREFIX2, ... and leaves them open.
int run_open_many(const std::vector<std::string>& args) {
  if (args.size() != 2) return 2;
  int32_t n = to_int(args[0]);
  for (int32_t i = 1; i <= n; ++i) {
    std::string name = args[1] + std::to_string(i);
    int32_t chan = 0;
    fm1010(to_cmsg(name), 2, 60, chan);
    svc_print("OPEN " + name + " " + outcome(chan));
  }
  return 0;
}

int32_t open_kind(const std::string& kind, const cmsg& name, int32_t access, int32_t type) {
  int32_t chan = 0;
  if (kind == "text") fm1010(name, access, type, chan);
  else if (kind == "binary") fm1000(name, access, type, chan);
  else if (kind == "block") fm1020(name, access, type, chan);
  else if (kind == "record") fm1030(name, access, type, 0, chan);
  else chan = CFI_BAD_PARAMETER;
  return chan;
}

// file-write KIND ACCESS TYPE NAME END TEXT...: opens, writes every TEXT (a line of a text
// channel, the bytes of a binary one) and ends with END: keep or abandon (close with that
// disposition), open (leave it to the stop of the layer), stop (stop the layer here, twice),
// exit (end the process without a stop) or fatal (raise a fatal error).
int run_write(const std::vector<std::string>& args) {
  if (args.size() < 5) return 2;
  const std::string& kind = args[0];
  int32_t chan = open_kind(kind, to_cmsg(args[3]), to_int(args[1]), to_int(args[2]));
  svc_print("OPEN " + outcome(chan));
  if (chan < 0) return 1;
  cmsg name;
  int32_t st = 0;
  fm1440(chan, 10, name, st);
  svc_print("NAME [" + name.str() + "]");
  for (size_t i = 5; i < args.size(); ++i) {
    const std::string& t = args[i];
    if (kind == "binary") fm1203(chan, static_cast<int32_t>(t.size()), t.data(), st);
    else fm1210(chan, static_cast<int32_t>(t.size()), t.data(), st);
    if (st != 0) svc_print("WRITE " + outcome(st));
  }
  const std::string& end = args[4];
  if (end == "keep" || end == "abandon") {
    fm1400(chan, end == "keep" ? 0 : 1, st);
    svc_print("CLOSE " + outcome(st) + " CHANNEL " + std::to_string(chan));
  } else if (end == "stop") {
    st = 77;
    fm1901(st);
    svc_print("STOP " + outcome(st));
    st = 77;
    fm1901(st);
    svc_print("STOP AGAIN " + outcome(st));
  } else if (end == "exit") {
    svc_print("EXIT");
    std::exit(0);
  } else if (end == "fatal") {
    svc_print("FATAL");
    ERROR_raise(__FILE__, __LINE__, 901, "test driver: fatal error with files open");
  }
  return 0;
}

// file-read KIND TYPE NAME [MAXLINE]: every line (or the bytes) of a file, then the status.
int run_read(const std::vector<std::string>& args) {
  if (args.size() < 3) return 2;
  int32_t chan = open_kind(args[0], to_cmsg(args[2]), 1, to_int(args[1]));
  svc_print("OPEN " + outcome(chan));
  if (chan < 0) return 1;
  int32_t st = 0;
  if (args.size() > 3) fm1441(chan, 8, to_int(args[3]), st);
  char buffer[300];
  for (int round = 0; round < 2; ++round) {
    if (args[0] == "binary") {
      int32_t size = 0;
      fm1440(chan, 6, size, st);
      std::string bytes(static_cast<size_t>(size), '\0');
      fm1103(chan, size, bytes.data(), st);
      svc_print("BYTES " + std::to_string(size) + " [" + bytes + "] " + outcome(st));
      fm1103(chan, 1, buffer, st);
      svc_print("READ " + outcome(st));
    } else {
      for (;;) {
        int32_t len = -1;
        fm1110(chan, len, buffer, st);
        if (st != 0) {
          svc_print("READ " + outcome(st) + " LENGTH " + std::to_string(len));
          break;
        }
        svc_print("LINE " + std::to_string(len) + " [" + std::string(buffer, static_cast<size_t>(len)) + "]");
      }
      int32_t len = 0;
      fm1110(chan, len, buffer, st);
      svc_print("AGAIN " + outcome(st));
    }
    if (round == 0) {
      fm1320(chan, st);
      svc_print("REWIND " + outcome(st));
    }
  }
  fm1400(chan, 0, st);
  svc_print("CLOSE " + outcome(st));
  return 0;
}

// file-names ROUTINE:TYPE:NAME...: the result of a name routine (1820 full specification,
// 1830 add extension, 1831 remove it, 1840 logical name, 1850 name part, 1860 merge with
// DIRECTORY|NAME, 1861 split, 1800-1802 check, 1500 exists, 1510 delete, 1810 type).
int run_names(const std::vector<std::string>& args) {
  for (const std::string& a : args) {
    size_t c1 = a.find(':');
    size_t c2 = c1 == std::string::npos ? c1 : a.find(':', c1 + 1);
    if (c2 == std::string::npos) return 2;
    int32_t routine = to_int(a.substr(0, c1));
    int32_t type = to_int(a.substr(c1 + 1, c2 - c1 - 1));
    std::string name = a.substr(c2 + 1);
    cmsg in = to_cmsg(name), out, second;
    int32_t st = 0;
    std::string shown;
    switch (routine) {
      case 1820: fm1820(in, type, out, st); shown = out.str(); break;
      case 1830: fm1830(in, type, out, st); shown = out.str(); break;
      case 1831: fm1831(in, type, out, st); shown = out.str(); break;
      case 1840: fm1840(in, type, out, st); shown = out.str(); break;
      case 1850: fm1850(in, type, out, st); shown = out.str(); break;
      case 1860: {
        size_t bar = name.find('|');
        fm1860(to_cmsg(name.substr(0, bar)), type, to_cmsg(bar == std::string::npos ? "" : name.substr(bar + 1)),
               out, st);
        shown = out.str();
        break;
      }
      case 1861: fm1861(in, type, out, second, st); shown = out.str() + "|" + second.str(); break;
      case 1800: fm1800(in, type, st); break;
      case 1801: fm1801(in, type, st); break;
      case 1802: fm1802(in, type, st); break;
      case 1500: fm1500(in, type, st); break;
      case 1510: fm1510(in, type, st); break;
      case 1810: {
        int32_t t = -1;
        fm1810(in, type, t, st);
        shown = std::to_string(t);
        break;
      }
      default: return 2;
    }
    std::string line = std::to_string(routine) + " " + std::to_string(type) + " [" + name + "] " +
                       outcome(st);
    if (st >= 0 && !shown.empty()) line += " [" + shown + "]";
    svc_print(line);
  }
  return 0;
}

// file-status all: the decoder's text of error number 1020000 + n for every status -n of
// the layer. file-status N...: the status text (fm1930) of status -N (N given without its sign, since an argument
// with a leading '-' is a switch), through the layer's status texts; "+N" is status N.
int run_status(const std::vector<std::string>& args) {
  if (args.size() == 1 && args[0] == "all") {
    for (int32_t s = -1; s >= -183; --s) {
      const char* t = ERROR_decode(CFI_ERROR_BASE - s);
      svc_print(std::to_string(s) + " " + (t ? t : "(none)"));
    }
    return 0;
  }
  for (const std::string& a : args) {
    int32_t s = a[0] == '+' ? to_int(a.substr(1)) : -to_int(a);
    svc_print(std::to_string(s) + " [" + text_of(s) + "]");
  }
  return 0;
}

// file-layer: the login name (item 12), two unique names, logical directories 1-3.
int run_layer(const std::vector<std::string>&) {
  cmsg t;
  int32_t st = 0;
  fm1920(12, t, st);
  svc_print("LOGIN [" + t.str() + "] " + outcome(st));
  for (int i = 0; i < 2; ++i) {
    fm1811(t, st);
    svc_print("UNIQUE [" + t.str() + "] " + outcome(st));
  }
  for (int32_t d = 1; d <= 3; ++d) {
    fm1600(d, t, st);
    svc_print("DIR " + std::to_string(d) + " [" + t.str() + "] " + outcome(st));
  }
  int32_t v = 0;
  fm1920(23, v, st);
  svc_print("CASE " + std::to_string(v));
  return 0;
}

// file-dir NAME: opens a directory listing and closes it.
int run_dir(const std::vector<std::string>& args) {
  if (args.size() != 1) return 2;
  int32_t chan = 0, st = 0;
  fm1060(to_cmsg(args[0]), 0, 0, to_cmsg(""), chan);
  svc_print("LISTING " + outcome(chan));
  if (chan >= 0) {
    fm1400(chan, 0, st);
    svc_print("CLOSE " + outcome(st));
  }
  return 0;
}

SvcRegistrar r1({"file-open-many", "file-open-many N PREFIX  open N new text files", run_open_many});
SvcRegistrar r2({"file-write", "file-write KIND ACCESS TYPE NAME END TEXT...", run_write});
SvcRegistrar r3({"file-read", "file-read KIND TYPE NAME [MAXLINE]", run_read});
SvcRegistrar r4({"file-names", "file-names ROUTINE:TYPE:NAME...", run_names});
SvcRegistrar r5({"file-status", "file-status all|STATUS...", run_status});
SvcRegistrar r6({"file-layer", "file-layer          login, unique names, directories", run_layer});
SvcRegistrar r7({"file-dir", "file-dir NAME       open and close a directory listing", run_dir});

// file-copy MODE SRC DST: copies a binary file through two channels, by MODE: bytes
// (fm1103 one byte a call), words (fm1101 one word a call, then fm1109 for the rest) or
// a chunk size N (fm1109 N bytes a call, written with fm1203 or, when the chunk is a
// whole number of words, fm1201).
int run_copy(const std::vector<std::string>& args) {
  if (args.size() != 3) return 2;
  int32_t in = 0, out = 0, st = 0;
  fm1000(to_cmsg(args[1]), 1, 0, in);
  svc_print("OPEN IN " + outcome(in));
  if (in < 0) return 1;
  fm1000(to_cmsg(args[2]), 2, 0, out);
  svc_print("OPEN OUT " + outcome(out));
  if (out < 0) return 1;
  const std::string& mode = args[0];
  static char buffer[70000];
  int32_t calls = 0, copied = 0;
  auto tail = [&](int32_t max) {
    for (;;) {
      fm1109(in, max, buffer, st);
      if (st <= 0) break;
      int32_t n = st;
      if (n % 4 == 0) fm1201(out, n / 4, buffer, st);
      else fm1203(out, n, buffer, st);
      ++calls;
      copied += n;
      if (st != 0) break;
    }
  };
  if (mode == "bytes") {
    for (;;) {
      fm1103(in, 1, buffer, st);
      if (st != 0) break;
      fm1203(out, 1, buffer, st);
      if (st != 0) break;
      ++calls;
      ++copied;
    }
  } else if (mode == "words") {
    for (;;) {
      fm1101(in, 1, buffer, st);
      if (st != 0) break;
      fm1201(out, 1, buffer, st);
      if (st != 0) break;
      ++calls;
      copied += 4;
    }
    svc_print("WORDS END " + outcome(st));
    fm1311a(in, copied, st);
    tail(4);
  } else {
    int32_t n = to_int(mode);
    if (n <= 0 || n > static_cast<int32_t>(sizeof buffer)) return 2;
    tail(n);
  }
  svc_print("COPIED " + std::to_string(copied) + " IN " + std::to_string(calls) + " CALLS, END " + outcome(st));
  fm1400(in, 0, st);
  fm1400(out, 0, st);
  svc_print("CLOSE " + outcome(st));
  return 0;
}

// file-update NAME OFFSET TEXT: writes TEXT at OFFSET of an existing binary file opened for
// update, reads the file's size and closes with keep.
int run_update(const std::vector<std::string>& args) {
  if (args.size() != 3) return 2;
  int32_t chan = 0, st = 0;
  fm1000(to_cmsg(args[0]), 5, 0, chan);
  svc_print("OPEN " + outcome(chan));
  if (chan < 0) return 1;
  fm1311a(chan, to_int(args[1]), st);
  svc_print("SEEK " + outcome(st));
  fm1203(chan, static_cast<int32_t>(args[2].size()), args[2].data(), st);
  svc_print("WRITE " + outcome(st));
  int32_t at = 0, size = 0;
  fm1310a(chan, at, st);
  fm1440(chan, 6, size, st);
  svc_print("POSITION " + std::to_string(at) + " SIZE " + std::to_string(size));
  fm1400(chan, 0, st);
  svc_print("CLOSE " + outcome(st));
  return 0;
}

// file-records LENGTH SIZE NAME: every record of a record channel (LENGTH 0: records with a
// length prefix, else fixed records of LENGTH bytes), each read into a buffer of SIZE bytes
// that 16 guard bytes follow; a read that writes past the buffer is reported.
int run_records(const std::vector<std::string>& args) {
  if (args.size() != 3) return 2;
  int32_t length = to_int(args[0]), size = to_int(args[1]);
  if (size < 0) return 2;
  int32_t chan = 0, st = 0;
  fm1030(to_cmsg(args[2]), 1, 60, length, chan);
  svc_print("OPEN " + outcome(chan));
  if (chan < 0) return 1;
  constexpr size_t kGuard = 16;
  std::string area(static_cast<size_t>(size) + kGuard, '#');
  std::span<char> buffer(area.data(), static_cast<size_t>(size));
  for (;;) {
    int32_t len = -1;
    fm1130(chan, len, buffer, st);
    if (area.compare(static_cast<size_t>(size), kGuard, std::string(kGuard, '#')) != 0) {
      svc_print("WRITTEN PAST THE BUFFER");
      return 1;
    }
    if (st != 0) {
      svc_print("READ " + outcome(st));
      break;
    }
    svc_print("RECORD " + std::to_string(len) + " [" + area.substr(0, static_cast<size_t>(len)) + "]");
  }
  fm1400(chan, 0, st);
  svc_print("CLOSE " + outcome(st));
  return 0;
}

SvcRegistrar r8({"file-copy", "file-copy bytes|words|N SRC DST  copy a binary file", run_copy});
SvcRegistrar r9({"file-update", "file-update NAME OFFSET TEXT  overwrite bytes in place", run_update});
SvcRegistrar r10({"file-records", "file-records LENGTH SIZE NAME  read records into a buffer of SIZE", run_records});

}  // namespace
