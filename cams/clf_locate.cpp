/*
 * Resolves a file name by trying a fixed order of places and stopping at the first existing file.
 * CLF_locate expands a library prefix, trims the end, then tries an environment variable, the name
 * itself and the two installation directories. The trimmed name is put into the result buffer
 * early, so the buffer is filled even when the search fails.
 */
#include "cams/clf_locate.h"

#include <cstring>
#include <string>
#include <sys/stat.h>

#include "syss/shar/env.h"

namespace {

bool is_sep(char c) { return c == '/' || c == '\\'; }

bool is_file(const std::string& name) {
  struct stat st;
  // Longer names are refused because the caller's buffer could not hold them; anything but a
  // directory counts as a file.
  return !name.empty() && name.size() <= CLF_NAME_MAX && ::stat(name.c_str(), &st) == 0 &&
         !S_ISDIR(st.st_mode);
}

bool is_dir(const std::string& name) {
  struct stat st;
  return ::stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string join(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  return is_sep(dir.back()) ? dir + name : dir + "/" + name;
}

const char* variable(const char* name) {
  const char* v = ENV_translate_variable(name);
  // A variable set to nothing counts as not set.
  return v && v[0] ? v : nullptr;
}

bool suite_word(const std::string& last) {
  static const char* words[] = {"VPO",    "vpo",    ".VOC",   ".voc",   "KELG",    "kelg",
                                "DEMO.",  "demo.",  "LOXDAT", "loxdat", "TAPCON",  "tapcon",
                                "PATHCVT", "pathcvt"};
  // Matches anywhere in the name, in all upper or all lower case: myvpo1 matches, Vpo1 does not.
  for (const char* w : words)
    if (last.find(w) != std::string::npos) return true;
  return false;
}

void give(const std::string& name, char* found) {
  std::strncpy(found, name.c_str(), CLF_NAME_MAX);
  found[CLF_NAME_MAX] = '\0';
}

}  // namespace

int32_t CLF_locate(const char* name_in, char* found) {
  std::string w = name_in ? name_in : "";
  // A leading prefix character stands for a library directory.
  size_t p = w.find_first_not_of(' ');
  if (p != std::string::npos && (w[p] == '$' || w[p] == '!')) {
    // With VNRX_LIB1 set to /lib, "$mill" becomes /lib/mill. Without the variable the prefix stays
    // part of the name.
    if (const char* lib = variable(w[p] == '$' ? "VNRX_LIB1" : "VNRX_LIB2"))
      w = join(lib, w.substr(p + 1));
  }
  while (!w.empty() && static_cast<unsigned char>(w.back()) <= ' ') w.pop_back();
  give(w, found);
  if (w.empty() || is_sep(w.back()) || is_dir(w)) return -5;
  // A variable of that name naming an existing file.
  if (name_in && name_in[0]) {
    // Looks up the name as passed in, neither expanded nor trimmed.
    if (const char* v = variable(name_in); v && is_file(v)) {
      give(v, found);
      return 0;
    }
  }
  if (is_file(w)) return 0;
  size_t last_sep = w.find_last_of("/\\");
  if (last_sep != std::string::npos) return -1;  // a directory part: only the name itself
  if (suite_word(w)) {
    if (const char* base = variable("VNRX_BASE_DIR")) {
      std::string d = join(base, "mach");
      if (is_file(join(d, w))) {
        give(join(d, w), found);
        return 0;
      }
    }
  }
  if (const char* root = variable("VNRX_ROOT_DIR")) {
    if (is_file(join(root, w))) {
      give(join(root, w), found);
      return 0;
    }
  }
  return -1;
}
