/*
 * Resolves a typed file name by trying a fixed order of places, and the first existing file ends
 * the search. The name first loses its library prefix and trailing blanks; then come a variable of
 * that name, the name as it stands and, for a name without a directory, the configured
 * directories. The host and prefix characters are kept in locstt and settled once, before any name
 * is examined. On a host that is not Unix, a second pass repeats the search with ".exe" added.
 */
#include "post/run/locator.h"

#include <string>
#include <string_view>

#include "syss/cfix/fm.h"
#include "syss/mach/mach.h"
#include "syss/shar/env.h"

locstt_area locstt;

namespace {

// On this host '/' separates, and a '\' in a user's name separates too.
bool is_separator(char c) { return c == '/' || c == '\\' || c == locstt.separator; }

// A translated configuration variable, or nullptr.
const char* translate(const char* name) { return ENV_translate_variable(name); }
const char* translate_nonempty(const char* name) {
  const char* v = translate(name);
  return v && v[0] ? v : nullptr;
}

// Existence test with type 2000: 0 exists, 1 missing, negative an error.
int32_t exists(std::string_view name) {
  // A name too long for the file layer counts as missing, not as an error, so the search goes on.
  if (name.empty() || name.size() > static_cast<size_t>(L_SPEC)) return 1;
  int32_t status = 0;
  fm1500(counted(name), 2000, status);
  return status;
}

// Directory merged with a name (file type 0); false when the layer refuses the merge.
bool merge(std::string_view directory, std::string_view name, std::string& out) {
  cmsg result;
  int32_t status = 0;
  fm1860(counted(directory), 0, counted(name), result, status);
  if (status < 0) return false;
  out = result.str();
  return true;
}

// Runs once per process: a later change of VNRX_OPTION has no effect. "PREFIX = # %" makes '#' the
// first prefix and '%' the second; "PREFIX=#" leaves the second at its default '!'.
void settle() {
  if (locstt.settled) return;
  locstt.settled = true;
  locstt.unix_host = mach_ftn_is_unix() != 0;
  locstt.separator = locstt.unix_host ? '/' : (mach_ftn_is_vms() ? ']' : '\\');
  const char* option = translate("VNRX_OPTION");
  if (!option) return;
  std::string value(option);
  if (value.size() > 132) value.resize(132);
  // The first spelling found counts.
  size_t a = value.find("PREFIX");
  size_t b = value.find("prefix");
  // npos is the largest size_t, so a spelling that is missing loses the comparison, and at is npos
  // only when both are missing.
  size_t at = a < b ? a : b;
  if (at == std::string::npos) return;
  size_t p = at + 6;
  while (p < value.size() && value[p] == ' ') ++p;
  if (p >= value.size() || value[p] != '=') return;
  ++p;
  while (p < value.size() && value[p] == ' ') ++p;
  if (p >= value.size()) return;
  locstt.first_prefix = value[p++];
  while (p < value.size() && value[p] == ' ') ++p;
  if (p < value.size()) locstt.second_prefix = value[p];
}

bool contains_any(std::string_view text, std::initializer_list<const char*> words) {
  for (const char* w : words)
    if (text.find(w) != std::string_view::npos) return true;
  return false;
}

bool suite_word(std::string_view last) {
  return contains_any(last, {"VPO", "vpo", ".VOC", ".voc", "KELG", "kelg", "DEMO.", "demo.",
                             "LOXDAT", "loxdat", "TAPCON", "tapcon", "PATHCVT", "pathcvt"});
}

std::string set_out(cmsg& name_out, std::string_view text) {
  // Only name_out is cut to L_SPEC characters; the caller's working text keeps its full length.
  name_out = counted(text.substr(0, static_cast<size_t>(L_SPEC)));
  return std::string(text);
}

}  // namespace

char pp02_first_prefix() {
  settle();
  return locstt.first_prefix;
}
char pp02_second_prefix() {
  settle();
  return locstt.second_prefix;
}

void pp02(const cmsg& name_in, cmsg& name_out, int32_t& status) {
  status = -1;
  settle();
  const std::string given = name_in.str();
  std::string w = given;

  // Prefix character.
  size_t p = 0;
  // Off Unix the prefix is looked for after the last colon: "C:$part" gives p = 2, and "C:part" is
  // merged with the library directory. On Unix a colon is an ordinary character.
  if (!locstt.unix_host) {
    size_t colon = w.rfind(':');
    p = colon == std::string::npos ? 0 : colon + 1;
  }
  while (p < w.size() && w[p] == ' ') ++p;
  if (p < w.size() && (w[p] == locstt.first_prefix || w[p] == locstt.second_prefix)) {
    const char* dir = translate(w[p] == locstt.first_prefix ? "VNRX_LIB1" : "VNRX_LIB2");
    // With the variable unset or the merge refused, w keeps its prefix character and is searched
    // for literally.
    if (dir) {
      std::string merged;
      if (merge(dir, w.substr(0, p) + w.substr(p + 1), merged)) w = merged;
    }
  }

  // Prepared name.
  while (!w.empty() && static_cast<unsigned char>(w.back()) <= ' ') w.pop_back();
  // Set before the first return, so a caller gets the prepared name even when nothing is found.
  set_out(name_out, w);
  if (w.empty() || is_separator(w.back())) {
    status = -5;
    return;
  }
  if (w.size() <= static_cast<size_t>(L_SPEC)) {
    // A channel that opens here means the name is a directory; it is closed again at once.
    int32_t chan = -1;
    fm1060(counted(w), 0, 0, counted(""), chan);
    if (chan >= 0) {
      int32_t s = 0;
      fm1400(chan, 0, s);
      status = -5;
      return;
    }
  }

  // A variable of that name whose value is an existing file.
  if (!given.empty()) {
    // Looks up the name as typed, prefix and blanks included, and wins over a file that itself has
    // that name.
    if (const char* value = translate(given.c_str()); value && exists(value) == 0) {
      set_out(name_out, value);
      status = 0;
      return;
    }
  }

  for (int pass = 1; pass <= 2; ++pass) {
    // An error of the existence test in pass 1 only moves the search to the next place; in pass 2
    // it ends the search.
    auto failed = [&](int32_t s) { return pass == 2 && s < 0; };
    int32_t s = exists(w);
    if (s == 0) {
      set_out(name_out, w);
      status = 0;
      return;
    }
    if (failed(s)) break;
    size_t colon = w.rfind(':');
    size_t q = colon == std::string::npos ? 0 : colon + 1;
    bool has_directory = false;
    for (size_t k = q; k < w.size(); ++k)
      if (is_separator(w[k])) has_directory = true;
    if (!has_directory) {
      std::string_view last(w.data() + q, w.size() - q);
      // Machine data directory: the only place for such a name once it is set.
      if (pass == 1 && contains_any(last, {".MDF", ".mdf"})) {
        if (const char* mdf_dir = translate_nonempty("VNRX_MDF_DIR")) {
          std::string there;
          // Every path from here returns, so a machine data file missing from this directory is
          // not looked for in the later ones.
          if (!merge(mdf_dir, w, there)) return;  // status -1, name out as prepared
          set_out(name_out, there);
          int32_t e = exists(there);
          status = e == 0 ? 0 : (e == 1 ? -1 : e);
          return;
        }
      }
      // The suite's own files in the "mach" directory of VNRX_BASE_DIR.
      if (suite_word(last)) {
        if (const char* base = translate_nonempty("VNRX_BASE_DIR")) {
          std::string d(base);
          // The base is not empty here, so back() is valid: "/opt/x" and "/opt/x/" both give
          // "/opt/x/mach".
          d += is_separator(d.back()) ? "mach" : std::string(1, '/') + "mach";
          std::string there;
          if (merge(d, w, there)) {
            s = exists(there);
            if (s == 0) {
              set_out(name_out, there);
              status = 0;
              return;
            }
            if (failed(s)) break;
          }
        }
      }
      // A logical name.
      if (w.size() <= 30) {
        cmsg spec;
        int32_t ls = 0;
        fm1840(counted(w), 0, spec, ls);
        if (ls >= 0 && spec.length > 0) {
          s = exists(spec.view());
          if (s == 0) {
            set_out(name_out, spec.view());
            status = 0;
            return;
          }
          if (failed(s)) break;
        }
      }
      // The installation directory.
      if (const char* root = translate_nonempty("VNRX_ROOT_DIR")) {
        std::string there;
        if (merge(root, w, there)) {
          s = exists(there);
          if (s == 0) {
            set_out(name_out, there);
            status = 0;
            return;
          }
          if (failed(s)) break;
        }
      }
    }
    // Program retry with ".exe" (the host's program files carry it).
    if (locstt.unix_host || pass == 2) break;
    size_t last_sep = std::string::npos;
    for (size_t k = 0; k < w.size(); ++k)
      if (is_separator(w[k])) last_sep = k;
    // Only the part after the last separator is tested, so a directory called "a.exe" does not
    // prevent the retry.
    std::string_view tail(w);
    if (last_sep != std::string::npos) tail.remove_prefix(last_sep + 1);
    if (contains_any(tail, {".EXE", ".exe"})) break;
    // Changes w but not name_out, which keeps the name without ".exe" if pass 2 also fails.
    w += ".exe";
  }
  // Errors of the existence tests in the loop end up as plain "not found"; only the machine data
  // branch passes its own on.
  status = -1;
}
