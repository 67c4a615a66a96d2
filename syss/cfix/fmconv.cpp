// File-channel layer: binary files of a foreign machine format. When VNRX_MACHINE_FORMAT
// names a format whose representation differs from the local one, opening a binary CL
// file or machine data file (types 21, 26, 86, 95, 97) for reading runs the converter
// vn2mcon to make a local copy that the channel reads instead (deleted at close), and a
// file written through such a channel is converted in place by vn2mcon after its close.
#include <cstring>
#include <string>

#include "syss/cfix/fcb.h"
#include "syss/cfix/fm.h"
#include "syss/mach/mach.h"
#include "syss/shar/env.h"
#include "syss/sm/sm.h"

namespace {

// One channel opened with machine-format handling, newest first.
struct ConversionEntry {
  int32_t channel;
  int32_t type;  // as given to fm1000
  int32_t mode;  // 1 written, to be converted after the close; 0 reads a local copy
  ConversionEntry* next;
};
ConversionEntry* g_conversions = nullptr;

void put(cmsg& out, std::string_view s) {
  size_t n = s.size() > static_cast<size_t>(L_SPEC) ? L_SPEC : s.size();
  std::memcpy(out.chars, s.data(), n);
  out.length = static_cast<int32_t>(n);
}

// The text as a counted string as it stands (trailing blanks kept), at most 132 characters.
cmsg counted_as_given(std::string_view s) {
  cmsg c;
  put(c, s);
  return c;
}

// The converter's code of a file type ("" when it has none).
const char* converter_code(int32_t type) {
  switch (type % 1000) {
    case 21: return "1";
    case 26: return "3";
    case 86: return "2";
    case 95: return "4";
    case 97: return "5";
    default: return "";
  }
}

// What VNRX_MACHINE_FORMAT says: 0 not defined or the local format, 1 a foreign format
// (its value in `value`), or a negative status for a name that is not in the table.
int32_t foreign_format(std::string& value) {
  const char* v = ENV_translate_variable("VNRX_MACHINE_FORMAT");
  if (v == nullptr) return 0;
  value = v;
  // A value of blanks names no format: taken as not defined.
  if (value.find_first_not_of(' ') == std::string::npos) return 0;
  int32_t index = 0, st = 0;
  fm1874(counted_as_given(value), index, st);
  if (st < 0) return st;
  MACH_init_module();
  const MachRepresentation& a = MACH_representations[index];
  const MachRepresentation& b = MACH_representations[MACH_ask_local_machine()];
  bool same = a.byte_order == b.byte_order && a.single_real == b.single_real &&
              a.double_real == b.double_real && a.characters == b.characters;
  return same ? 0 : 1;
}

std::string local_tag() {
  MACH_init_module();
  return std::string(MACH_representations[MACH_ask_local_machine()].tag, 3);
}

void add_switch(const char* name, std::string_view value, int32_t& status) {
  if (status < 0) return;
  fm2330(counted_as_given(name), counted_as_given(value), status);
}

// Runs vn2mcon (kind 1: in VNRX_ROOT_DIR; waited for) with the argument list as built.
int32_t run_converter() {
  int32_t pid = 0, exit_status = 0, st = 0;
  fm2300(1, counted_as_given("vn2mcon"), counted_as_given(""), pid, exit_status, st);
  if (st < 0) return st;
  int32_t forget = 0;
  fm2301(pid, forget);
  return exit_status < 0 ? CFI_CONVERSION_ERROR : 0;
}

void add_entry(int32_t chan, int32_t type, int32_t mode) {
  auto* e = static_cast<ConversionEntry*>(SM_alloc_persistent(sizeof(ConversionEntry)));
  e->channel = chan;
  e->type = type;
  e->mode = mode;
  e->next = g_conversions;
  g_conversions = e;
}

// Takes the channel's entry out of the list (false when it has none).
bool take_entry(int32_t chan, ConversionEntry& out) {
  for (ConversionEntry** p = &g_conversions; *p; p = &(*p)->next) {
    if ((*p)->channel != chan) continue;
    ConversionEntry* e = *p;
    out = *e;
    *p = e->next;
    SM_free(e);
    return true;
  }
  return false;
}

}  // namespace

bool machine_format_open(const cmsg& name, int32_t access, int32_t type, int32_t& chan) {
  std::string format;
  int32_t foreign = foreign_format(format);
  if (foreign < 0) {
    chan = foreign;
    return true;
  }
  if (foreign == 0) return false;
  if (access != 1) {
    fm1000(name, access + 100, type, chan);
    if (chan >= 0) add_entry(chan, type, 1);
    return true;
  }
  // The converter is given the file's full specification, as the open would find it (with
  // the type's extension, else as named); a file that is not there is reported as such.
  cmsg in;
  int32_t st = 0;
  fm1820(name, type % 1000, in, st);
  int32_t found = st < 0 ? st : udCheck(in.view(), 0);
  if (found < 0) {
    int32_t st0 = 0;
    cmsg plain;
    fm1820(name, 0, plain, st0);
    if (st0 < 0 || udCheck(plain.view(), 0) < 0) {
      chan = found;
      return true;
    }
    in = plain;
  }
  cmsg copy;
  fm1811(copy, st);
  if (st < 0) {
    chan = st;
    return true;
  }
  fm2310(st);
  add_switch("FILET", converter_code(type), st);
  add_switch("BATCH", "", st);
  add_switch("SOURCE", format, st);
  add_switch("DEST", local_tag(), st);
  add_switch("IN", in.view(), st);
  add_switch("OUT", copy.view(), st);
  if (st == 0) st = run_converter();
  if (st < 0) {
    // Whatever a failed conversion may have left under the copy's name is not kept.
    int32_t ignored = 0;
    fm1510(copy, 0, ignored);
    chan = st;
    return true;
  }
  fm1000(copy, access + 100, type, chan);
  if (chan >= 0) {
    add_entry(chan, type, 0);
    // A fatal end of the run deletes the copy as well.
    if (CfiFcb* f = cfi_channel(chan)) udAbandonDeletes(f->os_slot, f->name.view());
  } else {
    int32_t ignored = 0;
    fm1510(copy, 0, ignored);
  }
  return true;
}

bool machine_format_drop(int32_t chan, cmsg& copy) {
  ConversionEntry entry{};
  if (!take_entry(chan, entry)) return false;
  if (entry.mode != 0) return false;
  CfiFcb* f = cfi_channel(chan);
  if (f == nullptr) return false;
  copy = f->name;
  return true;
}

bool machine_format_close(int32_t chan, int32_t disposition, int32_t& status) {
  ConversionEntry entry{};
  if (!take_entry(chan, entry)) return false;
  cmsg name;
  int32_t st = 0;
  fm1440(chan, 10, name, st);
  if (st < 0) {
    status = st;
    return true;
  }
  int32_t c = chan;
  int32_t close_status = 0;
  fm1400(c, disposition + 100, close_status);
  if (entry.mode == 0) {
    int32_t del = 0;
    fm1510(name, entry.type % 1000, del);
    status = close_status < 0 ? close_status : del;
    return true;
  }
  // A close that failed, or an abandon, leaves nothing to convert.
  if (close_status < 0 || disposition != 0) {
    status = close_status;
    return true;
  }
  std::string format;
  int32_t foreign = foreign_format(format);
  if (foreign <= 0) {
    status = foreign < 0 ? foreign : close_status;
    return true;
  }
  const char* code = converter_code(entry.type);
  if (!code[0]) {
    status = CFI_ILLEGAL_FORMAT;
    return true;
  }
  fm2310(st);
  add_switch("FILET", code, st);
  add_switch("BATCH", "", st);
  add_switch("DEST", format, st);
  add_switch("SOURCE", local_tag(), st);
  add_switch("TEMPLATE", name.view(), st);
  status = st < 0 ? st : run_converter();
  return true;
}
