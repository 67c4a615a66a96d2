// File specifications, logical directories, unique names and the login name.
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "syss/cfix/cfi.h"
#include "syss/cfix/os/ud.h"
#include "syss/mddi/clock.h"
#include "syss/shar/env.h"

// Turns file names into normalized specifications and keeps the five default directories and the
// login name that go with them. The naming calls pass their own flag combination to udSetSpec,
// which hands the work to an installed replacement or to set_spec. There the text is cut into a
// head and components, which are checked, folded, cased, given or stripped of an extension, and
// joined again. udInit fills the directory table that full expansion reads, and udSetDef changes
// its first three entries. Negative returns are errors; unique names and wildcard matching stand
// apart from this path.
cmsg udDefSpc[5];

namespace {

UdSetSpecFn g_replacement = nullptr;
// The environment is read once and the answer kept until udResetMbChars sets this back to -1.
int g_mb_chars = -1;  // -1 not looked at yet
cmsg g_logname;

// Cuts silently at L_SPEC and writes no terminator, so readers must go by length. Where overflow
// must be an error, the caller has to test the size first, as set_spec does.
void put(cmsg& out, std::string_view s) {
  size_t n = s.size() > static_cast<size_t>(L_SPEC) ? L_SPEC : s.size();
  std::memcpy(out.chars, s.data(), n);
  out.length = static_cast<int32_t>(n);
}

std::string_view trim_trailing(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// The first call also clears the case options in cfiCom.flags, because byte-wise case changes
// would damage multibyte characters. set_spec therefore calls this before it reads those flags.
// Resetting the cached answer does not bring the cleared options back.
bool mb_chars() {
  if (g_mb_chars < 0) {
    g_mb_chars = std::getenv("MB_CHARS") != nullptr ? 1 : 0;
    if (g_mb_chars) cfiCom.flags = static_cast<int16_t>(cfiCom.flags & ~CFI_CASE_OPTIONS);
  }
  return g_mb_chars == 1;
}

bool valid_char(unsigned char c) {
  // High bytes are refused before isalnum sees them, so the locale cannot let them in.
  if (c >= 128) return false;
  return std::isalnum(c) || c == '$' || c == '%' || c == '-' || c == '.' || c == ':' ||
         c == '_';
}

bool iequal(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

void to_case(std::string& s, bool upper) {
  for (char& c : s)
    c = static_cast<char>(upper ? std::toupper(static_cast<unsigned char>(c))
                                : std::tolower(static_cast<unsigned char>(c)));
}

// Splits text into components at the separators; returns false on a component that breaks
// the name rules. `last_may_wild` allows '*' and '?' in the last component.
bool split_components(std::string_view text, bool mb, bool wild_ok, std::vector<std::string>& out,
                      bool& wild) {
  size_t i = 0;
  // The bound is inclusive so that empty text, or text ending in a separator, still gets one final
  // pass with an empty component. Empty components are dropped: "a//b/" gives "a" and "b".
  while (i <= text.size()) {
    size_t j = i;
    while (j < text.size() && !(text[j] == '/' || (!mb && text[j] == '\\'))) ++j;
    std::string_view c = text.substr(i, j - i);
    bool last = j >= text.size();
    if (!c.empty()) {
      if (c.size() > 30) return false;
      // In multibyte mode the bytes are not examined, so wildcards are not detected either and
      // wild stays as it was. The limit of 30 still applies and counts bytes.
      if (!mb) {
        for (char ch : c) {
          unsigned char u = static_cast<unsigned char>(ch);
          if (u == '*' || u == '?') {
            if (!wild_ok || !last) return false;
            wild = true;
          } else if (!valid_char(u)) {
            return false;
          }
        }
      }
      out.emplace_back(c);
    }
    if (last) break;
    i = j + 1;
  }
  return true;
}

int32_t set_spec(std::string_view name, int32_t type, int32_t flags, cmsg& result,
                 cmsg* second) {
  name = trim_trailing(name);
  bool no_case = (flags & UD_NO_CASE) != 0;
  // Types from 500 up are ordinary types with case conversion switched off: 600 means type 100
  // with the case left alone. The offset has to come off before the range check, which turns
  // anything outside 0 to 128 into 0.
  if (type >= 500) {
    type -= 500;
    no_case = true;
  }
  if (type > 128 || type < 0) type = 0;
  bool mb = mb_chars();
  std::string second_in;
  // The second specification is input only when merging; for a split it is purely output. Copying
  // it here keeps the text independent of the caller's buffer.
  if ((flags & UD_MERGE) && second) second_in = std::string(trim_trailing(second->view()));
  // An empty name passes only with UD_EMPTY_OK, with type 100, or when the merged part supplies
  // text.
  if (name.empty() && second_in.empty() && !(flags & UD_EMPTY_OK) && type != 100) return -5;

  // Head of the name.
  std::string head;
  std::string_view rest = name;
  bool is_prefix = !name.empty() && (name[0] == cfiCom.prefix[0] || name[0] == cfiCom.prefix[1]);
  auto is_sep = [mb](char c) { return c == '/' || (!mb && c == '\\'); };
  if ((flags & UD_FULL) || ((flags & UD_NUL) && is_prefix)) {
    if (!name.empty() && is_sep(name[0])) {
      head = "/";
      while (!rest.empty() && is_sep(rest[0])) rest.remove_prefix(1);
    } else {
      // Entry 0 serves plain names, while the two prefix characters select entries 1 and 2. If
      // entry 1 holds "/lib", the first prefix character followed by "a" becomes "/lib/a".
      int d = 0;
      if (is_prefix) {
        d = name[0] == cfiCom.prefix[0] ? 1 : 2;
        rest.remove_prefix(1);
      }
      head = std::string(udDefSpc[d].view());
      if (!head.empty() && head.back() != '/') head += '/';
    }
  } else if (!name.empty() && is_sep(name[0])) {
    head = "/";
    while (!rest.empty() && is_sep(rest[0])) rest.remove_prefix(1);
  }

  std::vector<std::string> comps;
  bool wild = false;
  // When a second part follows, the first part's last component is no longer the end of the name,
  // so wildcards are then accepted only in the second part.
  if (!split_components(rest, mb, (flags & UD_WILDCARDS) && second_in.empty(), comps, wild))
    return -5;
  if (!second_in.empty()) {
    std::vector<std::string> more;
    // A leading separator in the second part yields just an empty component, so merging "dir" with
    // "/x" gives "dir/x" and not an absolute name.
    if (!split_components(second_in, mb, (flags & UD_WILDCARDS) != 0, more, wild)) return -5;
    for (auto& m : more) comps.push_back(std::move(m));
  }
  if (flags & UD_FULL) {
    std::vector<std::string> folded;
    for (auto& c : comps) {
      if (c == ".") continue;
      // Folding works on the components alone and never reaches into the head. "a/../b" becomes
      // "b", but a leading ".." has nothing to cancel and is kept, as is one that follows another
      // kept "..".
      if (c == ".." && !folded.empty() && folded.back() != "..") {
        folded.pop_back();
        continue;
      }
      folded.push_back(std::move(c));
    }
    comps.swap(folded);
  }
  int16_t opt = cfiCom.flags;
  // Only components change case; the head keeps the spelling stored in the directory table. The
  // options are tried in order, so whole-path options win over those for the last component.
  if (!no_case && !comps.empty()) {
    if (opt & CFI_UPPER) {
      for (auto& c : comps) to_case(c, true);
    } else if (opt & CFI_LOWER) {
      for (auto& c : comps) to_case(c, false);
    } else if (opt & CFI_HINAME) {
      to_case(comps.back(), true);
    } else if (opt & CFI_LONAME) {
      to_case(comps.back(), false);
    }
  }

  int32_t answer = wild ? 1 : 0;
  char ext[4];
  int elen = cfi_type_extension(type, ext);
  std::string_view e(ext, static_cast<size_t>(elen));
  // Compares without regard to case and requires the dot, so a name already ending in the
  // extension in capitals does not get it a second time.
  auto has_ext = [&](const std::string& c) {
    return c.size() > e.size() && c[c.size() - e.size() - 1] == '.' &&
           iequal(std::string_view(c).substr(c.size() - e.size()), e);
  };
  if ((flags & UD_ADD_EXT) && elen > 0 && !comps.empty() && !has_ext(comps.back())) {
    std::string& last = comps.back();
    // A name longer than 26 characters would lose its end to make room for the
    // extension and so name another file: it is refused.
    if (last.size() > 26) return -5;
    std::string x(e);
    // The extension is added after the case step and so needs its own conversion: upper case under
    // the two upper options, otherwise lower case.
    to_case(x, !no_case && (opt & (CFI_UPPER | CFI_HINAME)) != 0);
    last += '.';
    last += x;
  }
  if ((flags & UD_REMOVE_EXT) && elen > 0 && !comps.empty() && has_ext(comps.back()))
    comps.back().resize(comps.back().size() - e.size() - 1);
  if ((flags & UD_TYPE_FROM_EXT) && !comps.empty()) {
    // The file type replaces the wildcard indication as the return value, and 0 also stands for an
    // extension that is missing or unknown. The search sees the name after any extension was added
    // or removed.
    answer = 0;
    const std::string& last = comps.back();
    size_t dot = last.rfind('.');
    if (dot != std::string::npos) {
      std::string_view x = std::string_view(last).substr(dot + 1);
      for (int32_t t = 0; t < CFI_FILE_TYPES; ++t) {
        char te[4];
        int n = cfi_type_extension(t, te);
        if (n > 0 && iequal(x, std::string_view(te, static_cast<size_t>(n)))) {
          answer = t;
          break;
        }
      }
    }
  }

  std::string file;
  // The last component leaves the list before the join, so "/a/b" splits into "/a" and "b". With
  // no components, the file part comes out empty.
  if ((flags & UD_SPLIT) && !comps.empty()) {
    file = comps.back();
    comps.pop_back();
  }
  std::string out = head;
  for (size_t i = 0; i < comps.size(); ++i) {
    if (i > 0) out += '/';
    out += comps[i];
  }
  // A head with no components after it still carries its slash; the length test keeps the bare
  // root "/" intact.
  if (out.size() > 2 && out.back() == '/') out.pop_back();
  if (out.size() > static_cast<size_t>(L_SPEC)) return -5;
  // Every refusal comes before this point, so a failed call leaves both outputs untouched. The
  // text now lives in local strings, so name may refer to the storage of result.
  put(result, out);
  if (flags & UD_SPLIT) {
    if (second) put(*second, file);
  }
  return answer;
}

}  // namespace

int32_t udSetSpec(std::string_view name, int32_t type, int32_t flags, cmsg& result,
                  cmsg* second) {
  if (g_replacement) return g_replacement(name, type, flags, result, second);
  return set_spec(name, type, flags, result, second);
}

// Affects all the wrappers below as well, since they go through udSetSpec; a null pointer brings
// back the built-in routine.
void udReplaceSetSpec(UdSetSpecFn fn) { g_replacement = fn; }
void udResetMbChars() { g_mb_chars = -1; }

int32_t udExpand(std::string_view name, int32_t type, cmsg& result) {
  return udSetSpec(name, type, UD_FULL | UD_ADD_EXT, result, nullptr);
}
int32_t udExten(std::string_view name, int32_t type, cmsg& result) {
  return udSetSpec(name, type, UD_ADD_EXT, result, nullptr);
}
int32_t udNoexten(std::string_view name, int32_t type, cmsg& result) {
  return udSetSpec(name, type, UD_REMOVE_EXT, result, nullptr);
}
int32_t udSplit(std::string_view name, int32_t type, cmsg& directory, cmsg& file) {
  return udSetSpec(name, type, UD_SPLIT | UD_ADD_EXT, directory, &file);
}
int32_t udMerge(std::string_view directory, int32_t type, std::string_view name, cmsg& result) {
  cmsg second;
  put(second, name);
  return udSetSpec(directory, type, UD_MERGE | UD_ADD_EXT, result, &second);
}
int32_t udGlobl(std::string_view name, int32_t type, cmsg& result) {
  cmsg second;
  put(second, name);
  std::string dir(udDefSpc[3].view());
  return udSetSpec(dir, type, UD_MERGE | UD_ADD_EXT, result, &second);
}
// The directory part goes into a scratch variable and the file part into result. Positive answers
// are flattened to 0, leaving only success or an error.
int32_t udSimple(std::string_view name, int32_t type, cmsg& result) {
  cmsg dir;
  int32_t st = udSetSpec(name, type, UD_SPLIT | UD_REMOVE_EXT, dir, &result);
  return st < 0 ? st : 0;
}
int32_t udValid(std::string_view name, int32_t type, int32_t level) {
  cmsg out;
  // Level 0 demands a name, level 1 also accepts an empty one, and other levels accept wildcards
  // too, in which case the built-in routine returns 1.
  int32_t flags = level == 0 ? 0 : level == 1 ? UD_EMPTY_OK : UD_EMPTY_OK | UD_WILDCARDS;
  return udSetSpec(name, type, flags, out, nullptr);
}

// Numbers count from 1 while the table counts from 0. Entries 4 and 5 can be read through udGetDef
// but not set here.
int32_t udSetDef(int32_t number, std::string_view directory) {
  if (number < 1 || number > 3) return -121;
  cmsg full;
  int32_t st = udSetSpec(directory, 100, UD_FULL | UD_EMPTY_OK, full, nullptr);
  if (st < 0) return st;
  std::string path = full.str();
  if (path.empty()) path = ".";
  if (number == 1) {
    // Entry 1 is the process's working directory, so it really has to be entered; the others only
    // have to exist as directories. The table is written after these checks, so a failure keeps
    // the old value.
    if (::chdir(path.c_str()) != 0) return -7;
  } else {
    mddi::stat_rec rec;
    if (mddi::filestat(path.c_str(), &rec) != 0) return udMapErrno(errno);
    if ((rec.mode & 0x4000) == 0) return -21;
  }
  udDefSpc[number - 1] = full;
  return 0;
}

int32_t udGetDef(int32_t number, cmsg& directory) {
  if (number < 1 || number > 5) return -121;
  directory = udDefSpc[number - 1];
  return 0;
}

int32_t udInit() {
  for (auto& d : udDefSpc) d = cmsg{};
  g_logname = cmsg{};
  const char* cwd = ENV_translate_variable("cwd");
  if (cwd != nullptr && cwd[0]) {
    if (std::strlen(cwd) <= static_cast<size_t>(L_SPEC) && ::chdir(cwd) == 0)
      put(udDefSpc[0], cwd);
  } else {
    char here[UD_PATH_ROOM];
    if (::getcwd(here, sizeof here) == nullptr) return udMapErrno(errno);
    // A current directory too long for a specification is named relatively: relative
    // names are resolved against it by the system anyway.
    put(udDefSpc[0], std::strlen(here) <= static_cast<size_t>(L_SPEC) ? here : ".");
  }
  const char* names[4] = {"VNRX_LIB1", "VNRX_LIB2", "VNRX_UTIL", "VNRX_PRINTER"};
  // Entry 0 must be settled before this loop, because the first two variables fall back to it when
  // unset. A variable that is set but too long leaves its entry empty rather than taking the
  // fallback.
  for (int i = 0; i < 4; ++i) {
    const char* v = ENV_translate_variable(names[i]);
    if (v != nullptr && std::strlen(v) <= static_cast<size_t>(L_SPEC)) {
      put(udDefSpc[i + 1], v);
    } else if (v == nullptr) {
      if (i < 2) udDefSpc[i + 1] = udDefSpc[0];
      if (i == 2) put(udDefSpc[3], "/usr/quorbel/bin");
    }
  }
  return 0;
}

int32_t udTerm() { return 0; }
int32_t udDebug(int32_t) { return 0; }

int32_t udLogname(cmsg& name) {
  // The name is looked up once and kept until udInit clears it; an empty result is not remembered
  // as final, so the next call tries again.
  if (g_logname.length == 0) {
    if (const char* n = mddi::cuserid(nullptr)) put(g_logname, n);
  }
  name = g_logname;
  return 0;
}

// Builds up to four login characters, four hex digits fixed for the life of the process, and a
// four-digit base 36 counter. Login "operator", fixed part 1A2B and counter 36 give "oper1A2B0010"
// before any case option applies.
int32_t udUnique(cmsg& name) {
  static uint32_t fixed = 0;
  static bool have_fixed = false;
  static int32_t counter = 0;
  if (!have_fixed) {
    // Bits 4-19 of the current time counted in 100 ns steps since 1601.
    uint64_t ft = (static_cast<uint64_t>(mddi::now()) + 11644473600ULL) * 10000000ULL;
    fixed = static_cast<uint32_t>((ft >> 4) & 0xFFFF);
    if (fixed == 0) fixed = static_cast<uint32_t>(::getpid()) & 0xFFFF;
    have_fixed = true;
  }
  // 1679616 is 36 to the fourth power, the first value needing a fifth digit. The counter runs
  // from "0001" to "zzzz" and then starts over at 1.
  if (++counter >= 1679616) counter = 1;
  cmsg login;
  udLogname(login);
  std::string out(login.view().substr(0, 4));
  char hex[8];
  std::snprintf(hex, sizeof hex, "%04X", fixed);
  out += hex;
  const char* digits = "0123456789abcdefghijklmnopqrstuvwxyz";
  char b36[5] = {};
  int32_t v = counter;
  // Digits are filled from the right, which keeps leading zeros and a constant width.
  for (int i = 3; i >= 0; --i) {
    b36[i] = digits[v % 36];
    v /= 36;
  }
  out += b36;
  int16_t opt = cfiCom.flags;
  if (opt & (CFI_UPPER | CFI_HINAME))
    to_case(out, true);
  else if (opt & (CFI_LOWER | CFI_LONAME))
    to_case(out, false);
  if (out.size() > 30) out.resize(30);
  put(name, out);
  return 0;
}

// Item 12 fills value and leaves number alone; the other known items do the reverse.
int32_t udQuery(int32_t item, cmsg& value, int32_t& number) {
  switch (item) {
    case 11: number = 0; return 0;
    case 12: return udLogname(value);
    case 14: number = 253; return 0;
    case 21: number = 103; return 0;
    default: return -123;
  }
}

// Ignores case and returns 1 for a match of the whole name, otherwise 0. An empty pattern matches
// only an empty name.
int32_t udMatch(std::string_view pattern, std::string_view name) {
  size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
  auto eq = [](char a, char b) {
    return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
  };
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || (pattern[p] != '*' && eq(pattern[p], name[n])))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      // The star first stands for nothing, and its place is remembered for a retry. A later star
      // replaces it, since earlier ones never need to be reopened.
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      // On a mismatch the star takes one more character and matching resumes after it. For "a*bc"
      // against "abbc", "c" fails on the second "b", the star absorbs the first "b", and "bc" then
      // fits.
      p = star + 1;
      n = ++mark;
    } else {
      return 0;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // Only stars may be left over once the name is used up, as they can stand for nothing.
  return p == pattern.size() ? 1 : 0;
}
