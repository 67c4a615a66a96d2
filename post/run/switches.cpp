#include "post/run/switches.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <span>

#include "include/cl_record.h"
#include "include/machine_data.h"
#include "include/output_state.h"
#include "include/run_state.h"
#include "post/commands/handlers_words.h"
#include "post/run/locator.h"
#include "post/mdata/mdata.h"
#include "post/output/listing_pages.h"
#include "post/output/nc_files.h"
#include "syss/cfix/cfi.h"
#include "syss/cfix/fm.h"
#include "syss/console/console.h"
#include "syss/error/error.h"
#include "syss/mach/mach.h"
#include "syss/shar/arg.h"
#include "syss/shar/env.h"
#include "syss/shar/text_helpers.h"
#include "syss/vn02/number_fields.h"

swfile_area swfile;

namespace {

// ---- small text helpers ----------------------------------------------------------------

void put_field(char* field, size_t size, std::string_view text) {
  for (size_t i = 0; i < size; ++i) field[i] = i < text.size() ? text[i] : ' ';
}

bool is_separator(char c) { return c == '/' || c == '\\'; }

// Index just after the last separator, 0 when there is none.
size_t after_last_separator(std::string_view name) {
  for (size_t i = name.size(); i > 0; --i)
    if (is_separator(name[i - 1])) return i;
  return 0;
}

bool attended() { return L(694) == 0; }

void say(std::string_view text) { con::write_line(text); }
void say_attended(std::string_view text) {
  if (attended()) say(text);
}

// ---- switches --------------------------------------------------------------------------

struct Switch {
  bool present = false;    // given, with or without a value
  bool has_value = false;  // given with a value
  bool too_long = false;   // given with a value longer than the 132-character buffer
  std::string value;
};

// Looks a switch up by its full name (case-insensitive), with a 132-character value.
Switch get_switch(const char* name) {
  Switch s;
  cmsg n = counted(name);
  cmsg value;
  int32_t status = arg_ftn_get_switch(n, static_cast<int32_t>(std::strlen(name)), value);
  if (status == 0) {
    s.present = s.has_value = true;
    s.value = value.str();
  } else if (status == 1) {
    s.present = true;
  } else if (status == ARG_BUFFER_TOO_SMALL) {
    s.present = s.too_long = true;
    int32_t st = 0;
    const char* full = ARG_get_switch(name, static_cast<int32_t>(std::strlen(name)), &st);
    if (full) s.value = full;
  }
  return s;
}

// ---- state of the run's files (the area swfile, switches.h) -----------------------------

void drop_reservation() {
  if (swfile.reservation[0]) {
    ::unlink(swfile.reservation);
    swfile.reservation[0] = '\0';
  }
}

// Notes a scratch file that this run makes (empty: forgets it).
void note_made(char (&field)[L_SPEC + 8], std::string_view name) {
  const size_t n = std::min(name.size(), sizeof field - 1);
  std::memcpy(field, name.data(), n);
  field[n] = '\0';
}

// The abandoned run's own files: its scratch files and its reservation, with unlink only
// (async-signal-safe).
void abandon_run_files() {
  for (char* name : {swfile.made_mdf, swfile.made_cl, swfile.reservation})
    if (name[0] != '\0') {
      ::unlink(name);
      name[0] = '\0';
    }
}

bool merge_scratch(std::string_view name, int32_t type, std::string& out) {
  if (swfile.tmp_dir.empty()) {
    out = std::string(name);
    return true;
  }
  cmsg result;
  int32_t status = 0;
  fm1860(counted(swfile.tmp_dir), type, counted(name), result, status);
  if (status < 0) return false;
  out = result.str();
  return true;
}

bool file_exists(std::string_view name, int32_t type) {
  if (name.empty()) return false;
  int32_t status = 0;
  fm1500(counted(name), type, status);
  return status == 0;
}

// Scratch names: login name with the hour, minute and second of the start. A base that
// another run holds (its reservation or any of its files exists) is passed over for the
// next free one, so two runs in the same second never share scratch files.
void make_scratch_names() {
  cmsg login;
  int32_t status = 0;
  fm1920(12, login, status);
  std::string user = status >= 0 ? login.str() : std::string();
  if (user.size() > 16) user.resize(16);
  int32_t hour = 0, minute = 0, second = 0, month = 0, day = 0, year = 0;
  clkdr(hour, minute, second, month, day, year);
  const std::string base = swread_detail::scratch_base(user, hour, minute, second);
  if (const char* tmp = ENV_translate_variable("VNRX_TMP_DIR")) swfile.tmp_dir = tmp;

  std::string mdf, cl, iso, lock;
  for (int k = 0; k <= 99; ++k) {
    const std::string b = k == 0 ? base : base + "_" + std::to_string(k);
    if (!merge_scratch(b + ".mdf", 26, mdf) || !merge_scratch(b + ".clf", 21, cl) ||
        !merge_scratch(b + ".iso", 96, iso) || !merge_scratch(b + ".lck", 0, lock))
      break;
    if (file_exists(mdf, 0) || file_exists(cl, 0) || file_exists(iso, 0)) continue;
    int fd = ::open(lock.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      break;  // no scratch directory to reserve in: the names are used as they are
    }
    ::close(fd);
    std::strncpy(swfile.reservation, lock.c_str(), sizeof swfile.reservation - 1);
    if (!swfile.release_registered) {
      swfile.release_registered = true;
      std::atexit(drop_reservation);
    }
    break;
  }
  put_field(file3.scratch_mdf, sizeof file3.scratch_mdf, mdf);
  put_field(file3.scratch_cl, sizeof file3.scratch_cl, cl);
  put_field(file3.scratch_iso, sizeof file3.scratch_iso, iso);
}

std::string scratch(const char* field) { return trim_end(std::string_view(field, 132)); }

// ---- steps of swread -------------------------------------------------------------------

// The extension of a machine data name (".mdfa", ".mdf" or "") and its short name.
void mdf_extension(std::string_view name, std::string& ext, std::string& short_name) {
  std::string_view base = name.substr(after_last_separator(name));
  size_t at = std::string_view::npos;
  ext.clear();
  for (const char* e : {".mdfa", ".MDFA"})
    if (size_t p = base.find(e); p != std::string_view::npos && (at == std::string_view::npos || p < at)) at = p;
  if (at != std::string_view::npos) {
    ext = ".mdfa";
  } else {
    for (const char* e : {".mdf", ".MDF"})
      if (size_t p = base.find(e); p != std::string_view::npos && (at == std::string_view::npos || p < at)) at = p;
    if (at != std::string_view::npos) ext = ".mdf";
  }
  short_name = std::string(at == std::string_view::npos ? base : base.substr(0, at));
}

// Finds and loads the machine data file.
int32_t load_machine_data(int32_t mode) {
  std::string name;
  if (mode == 0 || mode == 2) {
    Switch mdf = get_switch("MDF");
    if (!mdf.has_value) {
      say_attended("POST ABORT, MUST DEFINE MDF SWITCH");
      return -1;
    }
    name = mdf.value;
  } else {
    for (char c : std::string_view(file2.mdf_name, sizeof file2.mdf_name))
      if (c != ' ') name += c;
    name = trim_end(name);
  }
  std::string ext;
  mdf_extension(name, ext, swfile.mdf_short);

  cmsg found;
  int32_t status = -1;
  if (!ext.empty()) {
    pp02(counted(name), found, status);
    if (status != 0) {
      say("**" + name + " NOT FOUND**");
      return status;
    }
  } else {
    static const char* const kTries[] = {".mdfa", ".MDFA", ".mdf", ".MDF"};
    for (int t = 0; t < 4; ++t) {
      pp02(counted(name + kTries[t]), found, status);
      if (status == 0) {
        ext = t < 2 ? ".mdfa" : ".mdf";
        break;
      }
    }
    if (status != 0) {
      say(name + ".mdfa OR .mdf NOT FOUND**");
      return status;
    }
  }
  put_field(file2.mdf_name, sizeof file2.mdf_name, found.view());

  std::string to_load = found.str();
  const bool converted = ext == ".mdfa";
  if (converted) {
    to_load = scratch(file3.scratch_mdf);
    note_made(swfile.made_mdf, to_load);
    mdfa2b(std::string_view(file2.mdf_name, sizeof file2.mdf_name),
           std::string_view(file3.scratch_mdf, sizeof file3.scratch_mdf));
  }
  if (!file_exists(to_load, 26)) {
    say(converted ? std::string("MDF[A] ERROR**") : found.str() + " ERROR**");
    return -1;
  }
  int32_t load_status = 0;
  ppinit(counted(to_load), load_status);
  if (converted) {
    int32_t s = 0;
    fm1510(counted(to_load), 80, s);
    note_made(swfile.made_mdf, "");
  }
  return load_status;
}

// The load has scaled the lengths of the M items to the output units the file names
// (L(416)); when the switch names the other output units they are scaled again, so that the
// M items always stand in the output units of the run.
void rescale_m_items(int32_t loaded_out_mm) {
  if ((loaded_out_mm != 0) == (L(416) != 0)) return;
  const double f = L(416) != 0 ? 25.4 : 1.0 / 25.4;
  for (int k = 1; k <= kNumM; ++k) M(k) *= f;
}

void read_units() {
  Switch u = get_switch("UNITS");
  if (!u.has_value) return;
  using swread_detail::keyword;
  struct Pair { const char* word; int32_t in_mm; int32_t out_mm; };
  static const Pair kPairs[] = {{"ININ", 0, 0}, {"INMM", 0, 1}, {"MMIN", 1, 0}, {"MMMM", 1, 1}};
  for (const Pair& p : kPairs)
    if (keyword(u.value, p.word, true)) {
      const int32_t loaded_out_mm = L(416);
      L(415) = p.in_mm;
      L(416) = p.out_mm;
      rescale_m_items(loaded_out_mm);
      return;
    }
  if (keyword(u.value, "IN", true)) L(415) = 0;
  else if (keyword(u.value, "MM", true)) L(415) = 1;
}

struct ClKind { const char* lower; const char* upper; };
const ClKind kClKinds[] = {{".cls", ".CLS"}, {".clf", ".CLF"}, {".iso", ".ISO"},
                           {".bcl", ".BCL"}, {".acl", ".ACL"}};

// Reads the first line of a CL source: its marker decides the kind of the converted file.
// Returns 0, or the negative status of the open.
int32_t first_source_line(std::string_view name, std::string& line) {
  int32_t chan = -1;
  fm1010(counted(name), 1, 49, chan);
  if (chan < 0) return chan;
  char buffer[264];
  int32_t length = 0;
  int32_t status = 0;
  fm1110(chan, length, buffer, status);
  line = status >= 0 && length > 0 ? std::string(buffer, static_cast<size_t>(length)) : "";
  int32_t s = 0;
  fm1400(chan, 0, s);
  return 0;
}

// Finds the CL file; a CL source is converted by pathcvt into the scratch CL or ISO file.
int32_t find_cl_file() {
  Switch clf = get_switch("CLF");
  if (!clf.has_value) {
    say_attended("POST ABORT, MUST DEFINE CLF SWITCH");
    return -1;
  }
  const std::string name = clf.value;
  put_field(ppmsc2.cl_file_name, sizeof ppmsc2.cl_file_name, name);

  std::string_view base = std::string_view(name).substr(after_last_separator(name));
  int kind = -1;
  size_t at = std::string_view::npos;
  for (int k = 0; k < 5 && kind < 0; ++k) {
    size_t a = base.find(kClKinds[k].lower);
    size_t b = base.find(kClKinds[k].upper);
    size_t p = a < b ? a : b;
    if (p != std::string_view::npos) {
      kind = k;
      at = p;
    }
  }
  swfile.cl_short = std::string(at == std::string_view::npos ? base : base.substr(0, at));
  if (kind >= 3) {
    say("**" + name + ": invalid input type**");
    return -1;
  }
  cmsg found;
  int32_t status = -1;
  if (kind >= 0) {
    pp02(counted(name), found, status);
    if (status != 0) {
      say("**" + name + " NOT FOUND**");
      return status;
    }
  } else {
    static const char* const kTries[] = {".cls", ".CLS", ".clf", ".CLF", ".iso", ".ISO"};
    for (int t = 0; t < 6; ++t) {
      pp02(counted(name + kTries[t]), found, status);
      if (status == 0) {
        kind = t / 2;
        break;
      }
    }
    if (status != 0) {
      say(name + ".cls OR .clf NOT FOUND**");
      return status;
    }
  }
  swfile.cl_extension = kClKinds[kind].lower;
  const std::string found_name = found.str();
  put_field(ppmsc2.cl_file_name, sizeof ppmsc2.cl_file_name, found_name);

  std::string to_read = found_name;
  if (kind == 0) {
    std::string line;
    int32_t open_status = first_source_line(found_name, line);
    if (open_status < 0) {
      say("**" + found_name + " ERROR**");
      poster(open_status);
      return -1;
    }
    size_t p = 0;
    while (p < line.size() && static_cast<unsigned char>(line[p]) <= ' ') ++p;
    std::string_view marker = std::string_view(line).substr(p, 5);
    if (marker == "$$BCL" || marker == "$$ACL") {
      isoint.cl_file_type = 74;
      say("**CLSF is BCL/ACL: invalid input type**");
      return -1;
    }
    if (marker == "$$ISO") {
      to_read = scratch(file3.scratch_iso);
      isoint.cl_file_type = 96;
    } else {
      to_read = scratch(file3.scratch_cl);
      isoint.cl_file_type = 21;
    }
    cmsg program;
    int32_t located = -1;
    pp02(counted("pathcvt"), program, located);
    if (located != 0) {
      say("**pathcvt not found locally or in VNRX_ROOT_DIR**");
      return -1;
    }
    // The program found here is the one started: a name without a directory is given as
    // "./name", so that no search of PATH picks another program of that name.
    if (after_last_separator(program.view()) == 0) program = counted("./" + program.str());
    int32_t s = 0;
    fm2310(s);
    const std::string out_argument = swfile.o_prefix + to_read;
    fm2320(0, counted(out_argument), s);
    if (s >= 0 && out_argument.size() <= static_cast<size_t>(L_SPEC))
      fm2320(0, counted(found_name), s);
    if (s < 0 || out_argument.size() > static_cast<size_t>(L_SPEC)) {
      // An argument the child list cannot hold: no conversion with a cut name.
      poster(s < 0 ? s : CFI_BAD_PARAMETER);
      fm2310(s);
      return -1;
    }
    int32_t pid = 0;
    int32_t exit_status = 0;
    note_made(swfile.made_cl, to_read);
    fm2300(3, program, counted(""), pid, exit_status, s);
    if (s < 0) poster(s);
    swfile.own_scratch_cl = to_read;
    int32_t forget = 0;
    fm2301(pid, forget);
    if (forget < 0) poster(forget);
  } else {
    isoint.cl_file_type = kind == 1 ? 21 : 96;
  }

  cmsg_ftn_convert_char_to_cmsg(to_read, L_SPEC, filenm.cl_file);
  C_set(1, to_read);

  // The CL file lies in the scratch directory when its name begins with VNRX_TMP_DIR.
  swfile.cl_in_scratch_dir = !swfile.tmp_dir.empty() &&
                            found_name.compare(0, swfile.tmp_dir.size(), swfile.tmp_dir) == 0;
  size_t start = 0;
  if (swfile.cl_in_scratch_dir) {
    start = swfile.tmp_dir.size();
    if (start < found_name.size() && is_separator(found_name[start])) ++start;
  }
  swfile.cl_naming = swread_detail::cl_naming_name(found_name, start);

  if (!file_exists(to_read, isoint.cl_file_type)) {
    const bool scratch_name = to_read == scratch(file3.scratch_cl) ||
                              to_read == scratch(file3.scratch_iso);
    if (!swfile.cl_in_scratch_dir && !scratch_name) say(to_read + " ERROR**");
    return -1;
  }
  return 0;
}

void read_on_off(const char* name, int item) {
  Switch s = get_switch(name);
  if (!s.has_value) return;
  if (swread_detail::keyword(s.value, "ON", false)) L(item) = 1;
  else if (swread_detail::keyword(s.value, "OFF", false)) L(item) = 0;
}

std::string extension_of(int item) { return trim_end(C_view(item)); }

struct Output {
  bool named = false;  // the switch gave a file name
  std::string base;
};

// -O or -L: keyword values set the mode; a file name gives the base of the name.
Output read_output_switch(const char* name, int mode_item, int ext_item, bool listing) {
  Output out;
  Switch s = get_switch(name);
  if (s.too_long) {
    // A file name beyond the buffer: named all the same, so that the name limit refuses it
    // instead of a cut name being used.
    I(mode_item) = 1;
    out.named = true;
    out.base = swread_detail::output_base(s.value, extension_of(ext_item));
    return out;
  }
  if (!s.has_value) return out;
  using swread_detail::keyword;
  if (keyword(s.value, "NONE", true)) {
    I(mode_item) = 0;
    if (listing) L(436) = 0;
  } else if (!listing && keyword(s.value, "PTP", true)) {
    I(mode_item) = 2;
  } else if (listing && keyword(s.value, "LPT", true)) {
    I(mode_item) = 2;
  } else if (listing && keyword(s.value, "TERM", true)) {
    I(mode_item) = 3;
  } else {
    I(mode_item) = 1;
    cmsg located;
    int32_t status = 0;
    pp02(counted(s.value), located, status);
    out.named = true;
    out.base = swread_detail::output_base(located.view(), extension_of(ext_item));
  }
  return out;
}

// Builds an output name; a name beyond the limit is refused (never cut).
bool set_output_name(int item, cmsg& counted_name, const std::string& name) {
  if (name.size() > static_cast<size_t>(L_SPEC)) {
    C_set(item, "");
    counted_name.length = 0;
    return false;
  }
  C_set(item, name);
  cmsg_ftn_convert_char_to_cmsg(name, L_SPEC, counted_name);
  return true;
}

void refuse_long_name(const std::string& name) {
  if (!attended()) return;
  say(" ERROR OPENING VN FILE ");
  say(" " + name);
  poster(CFI_FILESPEC_OUT_OF_RANGE);
}

}  // namespace

namespace swread_detail {

bool keyword(std::string_view value, std::string_view word, bool exact_length) {
  if (value.size() < word.size()) return false;
  if (exact_length && value.size() != word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    unsigned char a = static_cast<unsigned char>(value[i]);
    unsigned char b = static_cast<unsigned char>(word[i]);
    if (std::toupper(a) != std::toupper(b)) return false;
  }
  return true;
}

std::string scratch_base(std::string_view login, int32_t hour, int32_t minute, int32_t second) {
  std::string base(login);
  for (int32_t v : {hour, minute, second}) {
    char two[2];
    xintc(v, std::span<char>(two, 2));
    base.append(two, 2);
  }
  for (char& c : base)
    if (static_cast<unsigned char>(c) <= ' ') c = '_';
  return base;
}

std::string expand_suffix(std::string_view templ, std::string_view date, std::string_view time,
                          std::string_view mdf_short, std::string_view cl_short) {
  std::string suffix;
  if (trim_end(templ).empty()) return suffix;
  auto chars = [](std::string_view s, size_t from, size_t count) {
    std::string r(s.size() > from ? s.substr(from, count) : std::string_view());
    r.resize(count, ' ');
    return r;
  };
  // Leading blanks of the day, hour and minute are written as "0": a blank would make the
  // name invalid.
  auto zero_lead = [](std::string r) {
    if (!r.empty() && r[0] == ' ') r[0] = '0';
    return r;
  };
  static const char kMonths[] = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";
  const std::string month = chars(date, 3, 3);
  std::string imonth = "00";
  for (int m = 0; m < 12; ++m)
    if (month == std::string_view(kMonths + 3 * m, 3)) {
      imonth[0] = static_cast<char>('0' + (m + 1) / 10);
      imonth[1] = static_cast<char>('0' + (m + 1) % 10);
    }
  const std::pair<const char*, std::string> tokens[] = {
      {"<DAY>", zero_lead(chars(date, 0, 2))},  {"<MONTH>", month},
      {"<YEAR>", chars(date, 7, 2)},             {"<HOUR>", zero_lead(chars(time, 0, 2))},
      {"<MIN>", zero_lead(chars(time, 3, 2))},   {"<IMONTH>", imonth},
      {"<MDFA>", std::string(mdf_short)},        {"<CLSF>", std::string(cl_short)},
  };
  std::string t(templ.substr(0, std::min<size_t>(templ.size(), 80)));
  t.resize(80, ' ');
  size_t col = 1;  // 1-based
  while (col <= 76 && suffix.size() < 26) {
    bool matched = false;
    for (const auto& [token, text] : tokens) {
      const size_t n = std::strlen(token);
      if (col - 1 + n <= 78 && t.compare(col - 1, n, token) == 0) {
        suffix += text;
        col += n;
        matched = true;
        break;
      }
    }
    if (matched) continue;
    if (t[col - 1] != ' ') suffix += t[col - 1];
    ++col;
  }
  if (suffix.size() > 25) suffix.resize(25);
  return suffix;
}

std::string output_base(std::string_view name, std::string_view ext) {
  if (!ext.empty()) {
    std::string_view tail = name.substr(after_last_separator(name));
    if (tail.find(ext) != std::string_view::npos && name.size() >= ext.size())
      return std::string(name.substr(0, name.size() - ext.size()));
  }
  return std::string(name);
}

std::string cl_naming_name(std::string_view name, size_t start) {
  if (start > name.size()) start = name.size();
  const size_t last = after_last_separator(name);
  size_t end = name.size();
  for (const char* e : {".cls", ".CLS", ".clf", ".CLF", ".iso", ".ISO"}) {
    size_t p = name.find(e, last);
    if (p != std::string_view::npos && p < end) end = p;
  }
  if (end < start) end = start;
  return std::string(name.substr(start, end - start));
}

}  // namespace swread_detail

bool swread_is_own_scratch_cl(std::string_view name) {
  return !swfile.own_scratch_cl.empty() && name == swfile.own_scratch_cl;
}

void swread_release_scratch() {
  // The run's end has deleted the converted CL file (or keeps it deliberately): an abandon
  // after this point leaves it alone.
  note_made(swfile.made_cl, "");
  drop_reservation();
}

namespace {
bool first_call_setup() {
  if (swfile.first_call_done) return false;
  swfile.first_call_done = true;
  swfile.o_prefix = mach_ftn_is_vms() ? "/o=" : "-o=";
  make_scratch_names();
  ERROR_add_abandon_routine(abandon_run_files);
  return true;
}
}  // namespace

int32_t swread_detail::find_cl_file_step() {
  first_call_setup();
  return find_cl_file();
}

namespace {

// -DIR changes the current directory; -DEFO names the default base of the output files.
void directory_and_default_switches() {
  Switch dir = get_switch("DIR");
  if (dir.has_value) {
    int32_t s = 0;
    fm1610(1, counted(dir.value), s);
    if (s < 0) poster(s);
  }
  Switch defo = get_switch("DEFO");
  swfile.defo_present = defo.has_value;  // without a value it would name a file ".nc"
  swfile.defo = defo.value;
}

// The names of the NC output and the listing: from -O and -L or the default base, each with
// its suffix (from the template and the date of the run) and extension. A name beyond the
// limit is noted in nc_too_long or listing_too_long (and the file is not named).
struct OutputNames {
  std::string nc, listing;
  bool nc_too_long = false, listing_too_long = false;
};
OutputNames output_names() {
  dtetme(std::span<char>(timdt.date, sizeof timdt.date), std::span<char>(timdt.time, sizeof timdt.time));
  const std::string_view date(timdt.date, sizeof timdt.date);
  const std::string_view time(timdt.time, sizeof timdt.time);
  const std::string nc_suffix =
      swread_detail::expand_suffix(C_view(1107), date, time, swfile.mdf_short, swfile.cl_short);
  const std::string listing_suffix =
      swread_detail::expand_suffix(C_view(1108), date, time, swfile.mdf_short, swfile.cl_short);

  const std::string default_base = swfile.defo_present ? swfile.defo : swfile.cl_naming;
  OutputNames names;
  {
    Output o = read_output_switch("O", 750, 420, false);
    if (I(750) == 1) {
      names.nc = (o.named ? o.base : default_base) + nc_suffix + extension_of(420);
      names.nc_too_long = !set_output_name(3, filenm.nc_output, names.nc);
    }
  }
  {
    Output o = read_output_switch("L", 749, 419, true);
    names.listing = (o.named ? o.base : default_base) + listing_suffix + extension_of(419);
    if (I(749) == 1) names.listing_too_long = !set_output_name(2, filenm.listing, names.listing);
  }
  return names;
}

// -FMT (listing format), -COM (value columns) and -R (unattended run).
void format_switches() {
  using swread_detail::keyword;
  Switch fmt = get_switch("FMT");
  if (fmt.has_value) {
    if (keyword(fmt.value, "COL", false)) {
      L(413) = 0;
      L(834) = 0;
    } else if (keyword(fmt.value, "PACK", false)) {
      L(413) = 1;
      L(834) = 0;
    } else if (keyword(fmt.value, "TLLST", false)) {
      L(413) = 1;
      L(834) = 1;
    }
  }
  Switch com = get_switch("COM");
  if (com.has_value) {
    if (keyword(com.value, "YES", false)) L(437) = 1;
    else if (keyword(com.value, "NO", false)) L(437) = 0;
  }
  Switch run = get_switch("R");
  if (run.has_value) {
    if (keyword(run.value, "UNBLK", false)) L(694) = 1;
    else if (keyword(run.value, "BLK", false)) L(694) = 0;
  }
}

// At the first call: the listing (a file, or the line printer) and the NC output are opened;
// output to a punch is refused on this host. A listing or NC output that was asked for and
// cannot be made fails the run (the open has said why): status 0 or the open's status, and
// nothing further is opened after a failure.
int32_t open_output_files() {
  int32_t s = 0;
  if (I(749) == 1) {
    ppopen(1, C_view(2), iclrdt.listing_channel, s, 0);
    if (s < 0) return s;
  } else if (I(749) == 2) {
    int32_t result = 0;
    lpcopn(I(751), C_view(421), result);
    if (result == 2) {
      say_attended("UNABLE TO OPEN LINEPRINTER");
      I(749) = 0;
      return CFI_BAD_PARAMETER;
    }
  }
  if (I(750) == 1 || (I(750) == 2 && (mach_ftn_is_vms() || mach_ftn_is_unix()))) {
    ppopen(1, C_view(3), iclrdt.nc_channel, s, 0);
    if (s < 0) return s;
  } else if (I(750) == 2) {
    I(750) = 0;
    say("**Punch currently not supported**");
  }
  return 0;
}

// The console lines of the run's files: at program start the machine data, the CL file and
// the outputs; for a reload the machine data (also into the listing).
void file_lines(int32_t mode) {
  const std::string mdf_name = trim_end(std::string_view(file2.mdf_name, sizeof file2.mdf_name));
  if (mode == 0) {
    say("**USING " + mdf_name + "**");
    if (swfile.defo_present) {
      std::string ext = swfile.cl_extension;
      ext.resize(5, ' ');
      say("**USING " + swfile.defo + ext + "**");
    } else if (swfile.cl_in_scratch_dir) {
      say("**USING CURRENTLY ACTIVE CLSF**");
    } else {
      say("**USING " + trim_end(std::string_view(ppmsc2.cl_file_name, sizeof ppmsc2.cl_file_name)) +
          "**");
    }
    if (I(750) == 1) say("**GENERATING " + filenm.nc_output.str() + "**");
    else if (I(750) == 2) say("**DIRECTING OUTPUT TO PUNCH**");
    if (I(749) == 1) say("**GENERATING " + filenm.listing.str() + "**");
    else if (I(749) == 2) say("**DIRECTING LISTING TO LINEPRINTER**");
  } else if (mode == 1) {
    const std::string line = "**USING " + mdf_name + "**";
    if (I(749) < 3) say(line);
    headr2.line_counter = I(136);
    prnter(line);
  }
}

}  // namespace

void swread(int32_t mode, int32_t& status) {
  status = 0;
  const bool first_call = first_call_setup();
  directory_and_default_switches();
  status = load_machine_data(mode);
  if (status != 0) return;
  read_units();
  if (mode == 0) {
    status = find_cl_file();
    if (status != 0) return;
  }
  read_on_off("ET", 435);
  read_on_off("EL", 436);
  const OutputNames names = output_names();
  format_switches();
  convrt();
  if (!attended()) {
    L(435) = 0;
    // A terminal listing of an unattended run goes to the listing name held from before.
    if (I(749) == 3) I(749) = 1;
  }
  // A name beyond the limit is refused (at the first call with its message): that output is
  // off, and at the first call, where the file would be made, the run fails as for a file
  // that cannot be opened.
  if (names.nc_too_long) {
    if (first_call) refuse_long_name(names.nc);
    I(750) = 0;
  }
  if (names.listing_too_long) {
    if (first_call) refuse_long_name(names.listing);
    I(749) = 0;
    L(436) = 0;
  }
  if (first_call) {
    if (names.listing_too_long || names.nc_too_long) {
      status = CFI_FILESPEC_OUT_OF_RANGE;
      return;
    }
    status = open_output_files();
    if (status != 0) return;
  }
  file_lines(mode);
}

void opnclf(int32_t mode, const cmsg& name, int32_t& channel, int32_t& status, int32_t type) {
  const int32_t access = mode == 0 ? 1 : 3;
  if (type == 96) {
    fm1010(name, access, type, channel);
  } else if (type == 21) {
    fm1000(name, access, type, channel);
  } else {
    channel = CFI_BAD_PARAMETER;  // no CL file of another type is opened
  }
  status = channel;
  if (status >= 0) return;
  if (attended() && name.view() == trim_end(C_view(1))) {
    say(" ERROR OPENING VN FILE ");
    std::string field = name.str();
    field.resize(132, ' ');
    say(" " + field);
  }
  poster(status);
}
