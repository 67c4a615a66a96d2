// File-channel layer: start and stop, the options, the file-type table, the status codes
// with their texts and the layer inquiries.
#include "syss/cfix/fm.h"

#include <array>
#include <cctype>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "syss/cfix/fcb.h"
#include "syss/error/decode.h"
#include "syss/error/error.h"
#include "syss/mach/mach.h"
#include "syss/shar/env.h"

// Starts and stops the channel layer, fills its options from VNRX_OPTION and from calls, and
// supplies the file-type table and the status texts. fm1905 does the actual start; fm1900 calls it
// when needed and also registers the texts with the error module, where fm1930 looks them up. A
// normal stop goes through fm1901, by call or at exit, while a fatal end goes through
// abandon_routine, whose flag keeps fm1901 from closing channels again. These routines share
// cfiCom, whose flags word holds both the started bit and the options.
CfiCom cfiCom{};

namespace {

constexpr FmtRow kBlank{"    ", "   ", 0};

// Types without a case here get the blank row, which makes them binary with no extension.
constexpr FmtRow make_table_row(int t) {
  switch (t) {
    case 4: return {"TEXT", "   ", 1};
    case 21: return {"CLF ", "CLF", 0};
    case 26: return {"MDF ", "MDF", 0};
    case 31: return {"PTP ", "PTP", 1};
    case 47: return {"LOG ", "LOG", 1};
    case 49: return {"CLS ", "CLS", 1};
    case 60: return {"    ", "   ", 1};
    case 74: return {"BCL ", "BCL", 0};
    case 76: return {"BIN ", "BIN", 0};
    case 96: return {"ISO ", "ISO", 1};
    case 100: return {"DIR ", "   ", 2};
    case 102: case 103: case 104: case 109: case 110: return {"    ", "   ", 2};
    default: return kBlank;
  }
}

// Expands to one make_table_row call per index, so that row t describes type t and the table can
// be built at compile time.
template <size_t... I>
constexpr std::array<FmtRow, sizeof...(I)> make_table(std::index_sequence<I...>) {
  return {make_table_row(static_cast<int>(I))...};
}

// Texts of the statuses -1 to -183 (error numbers 1020001 to 1020183).
struct NamedStatus {
  int32_t status;
  const char* text;
};
constexpr NamedStatus kNamed[] = {
    {-1, "File not found"},          {-2, "Open for read access"},
    {-3, "Open for write access"},   {-4, "File already exists"},
    {-5, "Invalid file name"},       {-6, "Invalid path name"},
    {-7, "Cannot set current directory"},
    {-9, "No read access"},          {-10, "No write access"},
    {-11, "No supervisor access"},   {-13, "Privilege violation"},
    {-14, "File not open"},          {-15, "Directory not empty"},
    {-16, "File in use"},            {-20, "Directory not open"},
    {-21, "File is not a directory"},{-22, "Too many files open"},
    {-23, "End of file on read"},    {-29, "Disk I/O system error"},
    {-37, "Invalid string length"},  {-38, "Invalid file format"},
    {-39, "Already initialized"},    {-42, "Directory not found"},
    {-44, "Level too deep"},         {-70, "Stale NFS handle"},
    {-71, "Network timed out"},      {-96, "Conversion error"},
    {-120, "Disk full"},             {-121, "Bad parameter"},
    {-122, "Out of memory"},         {-123, "Invalid request"},
    {-142, "Not initialized"},       {-143, "Parameter too big"},
    {-149, "Not a text file"},       {-150, "Not a part file"},
    {-151, "No write access"},       {-153, "Editor file not initialized."},
    {-157, "Unexpected end of file"},{-158, "No more records"},
    {-171, "Filename out of range"}, {-172, "Filespec out of range"},
    {-174, "Invalid open mode"},     {-177, "Invalid copy mode"},
    {-178, "Cannot get process id"}, {-179, "Cannot set return status"},
    {-180, "Cannot get return status"}, {-181, "Operation failed"},
    {-182, "Illegal format"},        {-183, "Part file is a pre-V9 file"},
};
constexpr int kStatusCount = 183;
// Static storage because g_texts keeps pointers into it. The longest text, "CFI error: -183",
// takes 16 bytes with its NUL.
char g_generic[kStatusCount + 1][20];
ErrorTextPair g_texts[kStatusCount + 1];

// Status -n lands at index n - 1. Status -8 has no named text, so entry 7 becomes number 1020008
// with "CFI error: -8". The extra last entry, with a null text, ends the table.
void build_texts() {
  for (int n = 1; n <= kStatusCount; ++n) {
    const char* text = nullptr;
    for (const NamedStatus& s : kNamed)
      if (s.status == -n) text = s.text;
    if (text == nullptr) {
      std::snprintf(g_generic[n], sizeof g_generic[n], "CFI error: -%d", n);
      text = g_generic[n];
    }
    g_texts[n - 1] = ErrorTextPair{CFI_ERROR_BASE + n, text};
  }
  g_texts[kStatusCount] = ErrorTextPair{0, nullptr};
}

bool g_decoder_registered = false;
bool g_exit_registered = false;
volatile std::sig_atomic_t g_abandoned = 0;

// The fatal path: the child programs still running are stopped and waited for (a child
// abandons its own files), then every channel is abandoned with close() and unlink() only;
// the layer then counts as stopped so that the exit routines do not close anything again.
void abandon_routine() {
  g_abandoned = 1;
  cfi_stop_children();
  cfi_abandon_all();
}

void stop_at_exit() {
  int32_t st = 0;
  fm1901(st);
}

void register_fatal_paths() {
  // The flag outlives a stop, so stopping and restarting the layer does not add the routines a
  // second time.
  if (g_exit_registered) return;
  g_exit_registered = true;
  ERROR_add_abandon_routine(abandon_routine);
  std::atexit(stop_at_exit);
}

void set_prefix(std::string_view value) {
  int taken = 0;
  for (char c : value) {
    if (taken == 2) break;
    unsigned char u = static_cast<unsigned char>(c);
    // A refused character still uses up its position: "#a" sets prefix[0] to '#' and leaves
    // prefix[1] as it was. Only two positions are written, so the third byte stays NUL.
    if (std::isprint(u) && u != ' ' && !std::isalnum(u) && u != '/') cfiCom.prefix[taken] = c;
    ++taken;
  }
}

}  // namespace

const std::array<FmtRow, CFI_FILE_TYPES> fmtTbl =
    make_table(std::make_index_sequence<CFI_FILE_TYPES>{});

const FmtRow& cfi_type_row(int32_t type) {
  if (type < 0 || type >= CFI_FILE_TYPES) type = 0;
  return fmtTbl[static_cast<size_t>(type)];
}

int cfi_type_extension(int32_t type, char out[4]) {
  const FmtRow& r = cfi_type_row(type);
  int n = 0;
  for (int i = 0; i < 3; ++i)
    if (r.ext[i] != ' ' && r.ext[i] != '\0') out[n++] = r.ext[i];
  out[n] = '\0';
  return n;
}

void cfi_read_options() {
  const char* v = ENV_translate_variable("VNRX_OPTION");
  if (v == nullptr) return;
  std::string_view all(v);
  if (all.size() > static_cast<size_t>(L_SPEC)) all = all.substr(0, L_SPEC);
  size_t i = 0;
  // Each '-' starts a new word, so "-UPPER -PURGEKEEP=5" yields UPPER and PURGEKEEP with value 5,
  // and a value cannot itself contain '-'. Names are matched without regard to case; unknown ones
  // are ignored.
  while (i < all.size()) {
    while (i < all.size() && all[i] != '-') ++i;
    while (i < all.size() && all[i] == '-') ++i;
    size_t j = i;
    while (j < all.size() && all[j] != '-') ++j;
    std::string_view word = all.substr(i, j - i);
    i = j;
    if (word.empty()) continue;
    size_t eq = word.find('=');
    std::string_view raw_name = word.substr(0, eq);
    std::string_view value = eq == std::string_view::npos ? std::string_view() : word.substr(eq + 1);
    while (!raw_name.empty() && raw_name.back() == ' ') raw_name.remove_suffix(1);
    while (!raw_name.empty() && raw_name.front() == ' ') raw_name.remove_prefix(1);
    while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
    std::string name(raw_name);
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    int32_t number = 0;
    // Characters other than digits are skipped, so "1a2" reads as 12. The bound stops at nine
    // digits, which keeps the number within 32 bits.
    for (char c : value)
      if (c >= '0' && c <= '9' && number < 100000000) number = number * 10 + (c - '0');
    if (name == "DEBUG") {
      if (number >= 1000 && number <= 2999) cfiCom.debug_routine = static_cast<int16_t>(number);
    } else if (name == "OSEDIT") {
      cfiCom.flags |= CFI_OSEDIT;
    } else if (name == "PREFIX") {
      set_prefix(value);
    } else if (name == "PURGEKEEP") {
      // Capped at 32767 because the field has 16 bits.
      cfiCom.purge_count = static_cast<int16_t>(number > 32767 ? 32767 : number);
    } else if (name == "UPPER") {
      cfiCom.flags |= CFI_UPPER;
    } else if (name == "LOWER") {
      cfiCom.flags |= CFI_LOWER;
    } else if (name == "HINAME") {
      cfiCom.flags |= CFI_HINAME;
    } else if (name == "LONAME") {
      cfiCom.flags |= CFI_LONAME;
    }
  }
}

void fm1905(const int32_t& application_code, const int32_t&, int32_t& status) {
  if (cfiCom.flags & CFI_STARTED) {
    status = 0;
    return;
  }
  MACH_init_module();
  fmInit();
  // Must precede cfi_read_options, which only adds bits to the flags.
  cfiCom.flags = 0;
  cfiCom.application_code = static_cast<int16_t>(application_code);
  cfi_read_options();
  udResetMbChars();
  int32_t st = udInit();
  // On failure the started bit is still clear, so a later call tries the whole start again.
  if (st < 0) {
    status = st;
    return;
  }
  register_fatal_paths();
  g_abandoned = 0;
  cfiCom.flags |= CFI_STARTED;
  status = 0;
}

void fm1900(int32_t& status) {
  if (!(cfiCom.flags & CFI_STARTED)) {
    fm1905(2, 0, status);
    if (status < 0) return;
  } else {
    status = 0;
  }
  // Done once per process: the texts and their registration are not undone by fm1901.
  if (!g_decoder_registered) {
    g_decoder_registered = true;
    build_texts();
    ERROR_register_decoder_fn(CFI_ERROR_BASE, 5000, ERROR_decode_in_table, g_texts);
  }
  register_fatal_paths();
}

void fm1901(int32_t& status) {
  if (!(cfiCom.flags & CFI_STARTED)) return;
  if (!g_abandoned) fmReset(1);
  status = 0;
  udTerm();
  // Clears only the started bit; the option bits stay until the next fm1905 resets them.
  cfiCom.flags = static_cast<int16_t>(cfiCom.flags & ~CFI_STARTED);
}

void fm1901() {
  int32_t status = 0;
  fm1901(status);
}

void fm1920(const int32_t& item, int32_t& value, int32_t& status) {
  status = 0;
  // Only the last three digits select the item, so 1010 asks for the same as 10.
  switch (item % 1000) {
    case 10: value = cfiCom.application_code; break;
    case 11: value = 0; break;
    case 13: value = cfiCom.item13; break;
    case 14: value = 253; break;
    case 21: value = 103; break;
    case 23: value = cfiCom.flags & CFI_CASE_OPTIONS; break;
    default: status = CFI_INVALID_REQUEST;
  }
}

void fm1920(const int32_t& item, cmsg& text, int32_t& status) {
  status = 0;
  switch (item % 1000) {
    case 12: {
      cmsg login;
      udLogname(login);
      text = login;
      // The login name is cut to 16 characters by shortening its length.
      if (text.length > 16) text.length = 16;
      break;
    }
    case 15: text = cfiCom.item15; break;
    default: status = CFI_INVALID_REQUEST;
  }
}

void fm1921(const int32_t& item, const int32_t& value, int32_t& status) {
  status = 0;
  switch (item) {
    case 13: cfiCom.item13 = static_cast<int16_t>(value); break;
    case 19: cfiCom.flags |= CFI_FLAG19; break;
    case 23:
      // These are the values of CFI_UPPER, CFI_LOWER, CFI_HINAME and CFI_LONAME. Each call takes
      // exactly one and adds it to those already set; a combination such as 192 is refused.
      if (value == 64 || value == 128 || value == 256 || value == 512)
        cfiCom.flags = static_cast<int16_t>(cfiCom.flags | value);
      else
        status = CFI_BAD_PARAMETER;
      break;
    default: status = CFI_BAD_PARAMETER;
  }
}

void fm1921(const int32_t& item, const cmsg& text, int32_t& status) {
  if (item != 15) {
    status = CFI_BAD_PARAMETER;
    return;
  }
  cfiCom.item15 = text;
  if (cfiCom.item15.length > L_SPEC) cfiCom.item15.length = L_SPEC;
  status = 0;
}

void fm1925(const int32_t& number, int32_t& answer) {
  // Numbers outside 0 to 15 answer 0 without asking the system layer.
  answer = number >= 0 && number <= 15 ? udChkPriv(number) : 0;
}

void fm1930(const int32_t& status, cmsg& text) {
  // Set first, so that a status of zero or more gives an empty text.
  text.length = 0;
  if (status >= 0) return;
  if (status == CFI_SYSTEM_ERROR) {
    udGetErr(text);
    return;
  }
  // Status -8 becomes 1020008. The sum is formed in 64 bits because the most negative statuses
  // would exceed a 32-bit number; those are not looked up and get the unknown-code text.
  int64_t number = static_cast<int64_t>(CFI_ERROR_BASE) - status;
  const char* t = number <= INT32_MAX ? ERROR_decode(static_cast<int32_t>(number)) : nullptr;
  if (t != nullptr) {
    size_t n = std::strlen(t);
    if (n > static_cast<size_t>(L_SPEC)) n = L_SPEC;
    std::memcpy(text.chars, t, n);
    text.length = static_cast<int32_t>(n);
    return;
  }
  char buf[64];
  int n = std::snprintf(buf, sizeof buf, "CFI: unknown error code %lld", static_cast<long long>(number));
  // The text is at most 34 characters, so it was not cut and n is its true length; the NUL is left
  // out because cmsg carries a length.
  std::memcpy(text.chars, buf, static_cast<size_t>(n));
  text.length = n;
}

void fm1940(const int32_t& routine, const int32_t&) {
  // Sets the same field as the DEBUG option, but without that option's range of 1000 to 2999.
  cfiCom.debug_routine = static_cast<int16_t>(routine);
}
