// pathcvt: converts CL source files (".cls") into CL files. For each source it decides the
// output kind and name, opens the source, the output and the error unit, runs the
// conversion driver and reports the outcome on the console.
#include <cstdlib>
#include <cstring>
#include <string>

#include "cams/clf_clcntrl.h"
#include "cams/clf_files.h"
#include "cams/clf_locate.h"
#include "syss/cfix/fm.h"
#include "syss/console/console.h"
#include "syss/mach/mach.h"
#include "syss/mddi/posix.h"
#include "syss/shar/arg.h"
#include "syss/shar/env.h"
#include "syss/shar/start.h"

namespace {

// One output kind: its extension in lower case, which is the one appended to names, and in upper
// case, which is only recognised.
struct Kind {
  const char* lower;
  const char* upper;
};
// The index is the kind number used throughout: 0 CLF, 1 BCL, 2 ISO, 3 ACL. It also goes to
// CLF_clcntrl, and kinds up to 1 get a binary output file, so the order must not change.
const Kind kKinds[4] = {{".clf", ".CLF"}, {".bcl", ".BCL"}, {".iso", ".ISO"}, {".acl", ".ACL"}};

// The version text of the suite, six characters.
const char* version_text() { return "13.0  "; }

char separator() { return mach_ftn_is_vms() ? ']' : '/'; }
char switch_char() { return mach_ftn_is_vms() ? '/' : '-'; }

void say(const std::string& text) { con::write_line(text); }

// Cuts or pads to exactly 132 characters, so console messages that end in a file name have a fixed
// width.
std::string field132(const std::string& name) {
  std::string f = name.substr(0, 132);
  f.resize(132, ' ');
  return f;
}

// Drops blanks everywhere, not just at the ends: "OLD PART" becomes "OLDPART". Tabs are kept.
std::string strip(const std::string& s) {
  std::string r;
  for (char c : s)
    if (c != ' ') r += c;
  return r;
}

// Index just after the last directory separator ('\' counts as one too), 0 when none.
size_t last_part(const std::string& name) {
  // i stays one above the character tested, so the unsigned index never passes below zero. For
  // "dir/part" the match is at index 3 and the result is 4, the start of "part".
  for (size_t i = name.size(); i > 0; --i)
    if (name[i - 1] == separator() || name[i - 1] == '\\' || name[i - 1] == '/') return i;
  return 0;
}

struct Switch {
  bool present = false;
  std::string value;  // blanks removed; empty when given without a value
};

// Statuses 0 and 1 both count as given. A null value leaves the string empty, and the caller then
// treats the switch as lacking its name.
Switch get_switch(const char* name, int32_t minimum) {
  Switch s;
  int32_t status = 0;
  const char* v = ARG_get_switch(name, minimum, &status);
  if (status == 0 || status == 1) {
    s.present = true;
    if (v) s.value = strip(v);
  }
  return s;
}

// Builds the log name from at most 16 characters of the login name. With login "op" and
// VNRX_TMP_DIR set to "/tmp" the result is "/tmp/op_cls_err.log". Without a login name it starts
// at the underscore.
std::string error_log_name() {
  const char* login = mddi::cuserid(nullptr);
  std::string name = std::string(login ? std::string(login).substr(0, 16) : "") + "_cls_err.log";
  const char* dir = ENV_translate_variable("VNRX_TMP_DIR");
  if (dir && dir[0]) {
    std::string d = dir;
    std::string joined = (d.back() == '/' || d.back() == '\\') ? d + name : d + "/" + name;
    // A joined path longer than 132 characters is given up for the bare name, which puts the log
    // in the current directory.
    if (joined.size() <= 132) return joined;
  }
  return name;
}

void help(const std::string& log_name) {
  // A string rather than a char, because adding a char to a literal would move the pointer instead
  // of joining text.
  const std::string sw(1, switch_char());
  say("\f");
  say("*******************************************************");
  say(std::string("* CL SOURCE TO CL FILE GENERATION PROGRAM V") + version_text() + "*");
  say("*******************************************************");
  say(" HELP");
  say(" (pathcvt " + sw + "h)");
  say(" ");
  say(" DEFAULT GENERATION");
  say(" (pathcvt  -or-  pathcvt clsf_name_list[.cls]):");
  say(" NO CLSF HDR:     OUTPUTS STD APT CLF(clsf_name.clf)");
  say(" CLSF HDR($$ISO): OUTPUTS ISO-4343 CLF(clsf_name.iso)");
  say(" CLSF HDR($$BCL): OUTPUTS EIA-RS494 BCL-0/A CLF(clsf_name.bcl)");
  say(" CLSF HDR($$ACL): OUTPUTS EIA-RS494 ACL-B CLF(clsf_name.acl)");
  say(" ");
  say(" USING SWITCHES");
  say(" (pathcvt " + sw + "X=clf_name[.extn] " + "[" + sw + "e] clsf_name[.cls]):");
  say(" X IS o:  OUTPUTS clf_name.clf / iso / bcl / acl PER HDR");
  say(" X IS oa: OUTPUTS STD APT CLF(clf_name.clf)");
  say(" X IS oi: OUTPUTS ISO-4343 CLF(clf_name.iso)");
  say(" X IS ob: OUTPUTS EIA-RS494 BCL-0/A CLF");
  say("          (clf_name.bcl) w. FPM/FPR FEED");
  say(" X IS ub: OUTPUTS EIA-RS494 BCL-0/A CLF");
  say("          (clf_name.bcl) w. IN/MM FEED");
  say(" X IS os: OUTPUTS EIA-RS494 ACL-B CLF");
  say("          (clf_name.acl) w. FPM/FPR FEED");
  say(" X IS us: OUTPUTS EIA-RS494 ACL-B CLF");
  say("          (clf_name.acl) w. IN/MM FEED");
  say(" " + sw + "e: errors to " + log_name);
  say("            (default is stdout)");
  say(" ");
  say(" EXAMPLES");
  say(" >pathcvt");
  say(" ENTER CLSF NAME:");
  say(" >pathcvt millop1");
  say(" >pathcvt millop*.cls");
  say(" >pathcvt " + sw + "oa=millop1_new millop1");
  say("****************************************************");
  say(" ");
}

// Output name from a switch value: the kind's extension appended unless already there.
std::string switch_output_name(const std::string& value, int kind) {
  // Only the part after the directory is searched, so "x.clf/part" still gets its extension. The
  // match may lie anywhere in that part, and another kind's extension does not count: "part.iso"
  // for kind 0 becomes "part.iso.clf".
  std::string tail = value.substr(last_part(value));
  if (tail.find(kKinds[kind].lower) != std::string::npos ||
      tail.find(kKinds[kind].upper) != std::string::npos)
    return value;
  return value + kKinds[kind].lower;
}

// Replaces the source extension and keeps the directory, so the output lands beside the source:
// "dir/part.cls" with kind 2 gives "dir/part.iso".
std::string default_output_name(const std::string& full, int kind) {
  size_t p = last_part(full);
  size_t a = full.find(".cls", p), b = full.find(".CLS", p);
  // npos is the largest size_t, so the smaller value is the extension that was found, or the
  // earlier one if both occur.
  size_t cut = a < b ? a : b;
  return (cut == std::string::npos ? full : full.substr(0, cut)) + kKinds[kind].lower;
}

enum class Outcome { Generated, Failed, Exit };

}  // namespace

// Every path, including help and a failed start, falls through to the common closing steps at the
// end. A new check should set rc and let control run on rather than return.
extern "C" int MAIN__() {
  int rc = 0;
  // Negative means no error unit is open yet; the tests further down rely on it.
  int32_t err = -1;
  bool use_log = false;
  std::string log_name;
  if (sys_ftn_init_main() < 0) {
    say("ERROR INITIALIZING FILE SYSTEM");
    rc = 1;
  } else {
    log_name = error_log_name();
    // A log from an earlier run is deleted even when E is not given, so old errors cannot be
    // mistaken for new ones.
    if (clf_files::exists(log_name.c_str()) == 0) clf_files::remove(log_name.c_str());
    if (get_switch("H", 1).present) {
      help(log_name);
    } else {
      std::string typed;
      int32_t sources = arg_ftn_get_count();
      if (sources == 0) {
        say(" ENTER CLSF NAME:");
        con::read_text(typed, 132);
      }
      // A name typed at the prompt counts as one source, so the loop below runs once for it.
      int32_t listed = sources == 0 ? 1 : sources;
      bool e = get_switch("E", 1).present;
      // The log is closed after the first conversion, so it can serve only one source.
      if (e && listed > 1) {
        say("***EXITING: SPECIFY ONLY ONE CLSF W. E");
        rc = 1;
      } else {
        if (e) {
          err = clf_files::create_text(log_name.c_str());
          use_log = err > 0;
          if (!use_log) {
            con::write_line("**WARNING: CANNOT CREATE " + log_name + ", ERRORS GO TO THE ERROR STREAM**",
                            con::kStderr);
          }
        }
        // Still negative when E was not given or the log could not be created; errors then go to
        // the console unit.
        if (err < 0) err = clf_files::open_console();
        Switch oa = get_switch("OA", 2), ob = get_switch("OB", 2), ub = get_switch("UB", 2),
               oi = get_switch("OI", 2), os = get_switch("OS", 2), us = get_switch("US", 2),
               o = get_switch("O", 1);
        // An output switch silences the GENERATING, GENERATED and NOT GENERATED lines. E is not
        // counted, so a run with E alone still prints them.
        bool any_switch = oa.present || ob.present || ub.present || oi.present || os.present ||
                          us.present || o.present;
        // Becomes 1 only for UB and US, which the help text describes as IN/MM feed; otherwise it
        // stays 0.
        int32_t feed = 0;
        for (int32_t s = 1; s <= listed; ++s) {
          std::string name;
          if (sources == 0) {
            name = typed;
          } else {
            const char* a = ARG_get_argument(s);
            if (a == nullptr) break;
            name = a;
          }
          name = strip(name);
          std::string tail = name.substr(last_part(name));
          char found[CLF_NAME_MAX + 1];
          std::string full;
          // A name with the extension is looked up as given. Without it, ".cls" is tried first and
          // then ".CLS".
          if (tail.find(".cls") != std::string::npos || tail.find(".CLS") != std::string::npos) {
            if (CLF_locate(name.c_str(), found) != 0) {
              say("****" + name + " NOT FOUND****");
              rc = 1;
              // A source that cannot be found or opened is skipped and the rest are still
              // converted, but the run ends with status 1.
              continue;
            }
          } else if (CLF_locate((name + ".cls").c_str(), found) != 0 &&
                     CLF_locate((name + ".CLS").c_str(), found) != 0) {
            say("****" + name + ".cls[CLS] NOT FOUND****");
            rc = 1;
            continue;
          }
          full = found;
          int32_t src = clf_files::open_text_read(full.c_str());
          if (src < 0) {
            say("ERROR OPENING CLSF****");
            rc = 1;
            continue;
          }
          int kind = 0;
          std::string out_name;
          Outcome stop = Outcome::Generated;
          // A lambda cannot break the loop, so it records the stop, which is tested once the
          // output name has been settled.
          auto exiting = [&](const char* a, const char* b = nullptr) {
            say(a);
            if (b) say(b);
            stop = Outcome::Exit;
          };
          // The first switch present wins, in the order OA, OB, UB, OI, OS, US, O, and the others
          // are ignored. Those before O fix the kind themselves, so the source's header is not
          // looked at.
          if (oa.present) {
            if (oa.value.empty()) exiting("***EXITING: SPECIFY CLF NAME WITH OA SWITCH", "            EXAMPLE: OA=TEST");
            else if (listed > 1) exiting("***EXITING: SPECIFY ONLY ONE CLSF W. OA");
            else { kind = 0; out_name = switch_output_name(oa.value, 0); }
          } else if (ob.present || ub.present) {
            const Switch& b = ob.present ? ob : ub;
            if (b.value.empty()) {
              if (ob.present) exiting("***EXITING: SPECIFY CLF NAME WITH OB SWITCH", "            EXAMPLE: OB=TEST");
              else exiting("***EXITING: SPECIFY CLF NAME WITH UB SWITCH", "            EXAMPLE: UB=TEST");
            } else if (listed > 1) {
              exiting("***EXITING: SPECIFY ONLY ONE CLSF W. SWITCH");
            } else {
              kind = 1;
              out_name = switch_output_name(b.value, 1);
            }
            if (!ob.present) feed = ub.present && !ub.value.empty() ? 1 : 0;
          } else if (oi.present) {
            if (oi.value.empty()) exiting("***EXITING: SPECIFY CLF NAME WITH OI SWITCH", "            EXAMPLE: OI=TEST");
            else if (listed > 1) exiting("***EXITING: SPECIFY ONLY ONE CLSF W. OI");
            else { kind = 2; out_name = switch_output_name(oi.value, 2); }
          } else if (feed = 0; os.present || us.present) {
            // OS wins when both are given. The condition above has already set feed to 0, which
            // also holds for the header branch below.
            const Switch& a = os.present ? os : us;
            if (a.value.empty()) {
              if (os.present) exiting("***EXITING: SPECIFY CLF NAME WITH OS SWITCH", "            EXAMPLE: OS=TEST");
              else exiting("***EXITING: SPECIFY CLF NAME WITH US SWITCH", "            EXAMPLE: US=TEST");
            } else if (listed > 1) {
              exiting("***EXITING: SPECIFY ONLY ONE CLSF W. SWITCH");
            } else {
              kind = 3;
              out_name = switch_output_name(a.value, 3);
              if (!os.present && us.present) feed = 1;
            }
          } else {
            char line[clf_files::kLineLimit + 1];
            int32_t length;
            if (clf_files::read_line(src, line, length) != 0) {
              say("ERROR READING CLSF****");
              clf_files::close(src, 0);
              rc = 1;
              continue;
            }
            // The first line was read only to find the header; the driver must get the source from
            // its beginning.
            if (clf_files::rewind(src) != 0) {
              say("ERROR HANDLING CLSF****");
              clf_files::close(src, 0);
              rc = 1;
              continue;
            }
            // Skips leading blanks and control characters. The cast keeps bytes above 127 from
            // turning negative and being skipped as well.
            int32_t k = 0;
            while (k < length && static_cast<unsigned char>(line[k]) <= ' ') ++k;
            std::string head(line + k, static_cast<size_t>(length - k < 5 ? length - k : 5));
            // A first line "  $$ISO" gives k = 2, head "$$ISO" and kind 2. The match is
            // case-sensitive, and a short, empty or other line gives kind 0.
            kind = head == "$$BCL" ? 1 : head == "$$ISO" ? 2 : head == "$$ACL" ? 3 : 0;
            if (o.present && o.value.empty()) exiting("***EXITING: SPECIFY CLF NAME WITH O SWITCH", "            EXAMPLE: O=TEST");
            else if (o.present && listed > 1) exiting("***EXITING: CAN SPECIFY ONLY ONE CLSF W. O");
            else if (o.present) out_name = switch_output_name(o.value, kind);
            else out_name = default_output_name(full, kind);
          }
          // A wrong switch would fail for every source alike, so the whole run stops here, before
          // any output is created.
          if (stop == Outcome::Exit) {
            clf_files::close(src, 0);
            rc = 1;
            break;
          }
          // Kinds 0 and 1 are written as binary files, 2 and 3 as text.
          int32_t out = kind <= 1 ? clf_files::create_binary_replace(out_name.c_str())
                                  : clf_files::create_text_replace(out_name.c_str());
          if (out < 0) {
            say(" **ERROR OPENING " + field132(out_name));
            clf_files::close(src, 0);
            rc = 1;
            continue;
          }
          if (!any_switch) say("**GENERATING " + field132(out_name));
          int32_t status = CLF_clcntrl(src, out, err, kind, feed);
          if (src >= 0) clf_files::close(src, 0);
          // A failed conversion leaves no output file: the new one is abandoned and an older
          // file of that name is deleted, so that a caller learns of the failure.
          if (status < 0) {
            clf_files::close(out, 1);
            clf_files::remove(out_name.c_str());
          } else if (clf_files::close(out, 0) < 0) {
            // A failing close counts as a failed conversion, since the output may not be
            // completely written.
            status = -1;
          }
          if (use_log) {
            clf_files::close(err, 0);
            use_log = false;
            // The log is closed first so that its size is final. An empty one is deleted, so a log
            // left behind means there is something to read.
            if (clf_files::size(log_name.c_str()) <= 0) clf_files::remove(log_name.c_str());
          }
          if (status < 0) {
            if (!any_switch) say("**ERROR!! NOT GENERATED " + field132(out_name));
            rc = 1;
          } else if (!any_switch) {
            say("**GENERATED " + field132(out_name));
          }
        }
      }
    }
  }
  if (err >= 0) clf_files::close(err, 0);
  clf_files::close_all();
  fm1901();
  mdexit();
  con::flush();
  // One failed source is enough for a non-zero status, even if the others were converted. Console
  // text is flushed before the exit.
  if (rc != 0) std::exit(rc);
  return 0;
}
