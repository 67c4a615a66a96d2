#include "generator/kelg_files.h"

#include <algorithm>

#include "post/mdata/mdata.h"
#include "syss/cfix/fm.h"
#include "syss/shar/env.h"

namespace kelg_files {

namespace {

constexpr int kTemporaryNames = 100;

// The earliest place of either spelling in text, npos when neither is there.
size_t earliest(std::string_view text, const char* lower, const char* upper) {
  return std::min(text.find(lower), text.find(upper));
}

// The k-th candidate name: "<login>_tmpmd_f.mdf", then "<login>_tmpmd_f<k>.mdf". The file
// layer merges names of at most 30 characters with a directory: the login name has at
// most 16 and the number at most two digits.
std::string candidate(std::string_view login, int k) {
  std::string name(login);
  name += "_tmpmd_f";
  if (k > 0) name += std::to_string(k);
  name += ".mdf";
  return name;
}

}  // namespace

void put_field(std::span<char> field, std::string_view text) {
  for (size_t i = 0; i < field.size(); ++i) field[i] = i < text.size() ? text[i] : ' ';
}

std::string padded(std::string_view text, size_t k) {
  std::string s(text.substr(0, k));
  s.resize(k, ' ');
  return s;
}

size_t after_last_separator(std::string_view name) {
  for (size_t i = name.size(); i > 0; --i)
    if (name[i - 1] == '/' || name[i - 1] == '\\') return i;
  return 0;
}

Extension find_extension(std::string_view name, size_t& at) {
  const size_t from = after_last_separator(name);
  const std::string_view last = name.substr(from);
  size_t p = earliest(last, ".mdfa", ".MDFA");
  if (p != std::string_view::npos) {
    at = from + p;
    return Extension::Mdfa;
  }
  p = earliest(last, ".mdf", ".MDF");
  if (p != std::string_view::npos) {
    at = from + p;
    return Extension::Mdf;
  }
  at = name.size();
  return Extension::None;
}

int32_t create_temporary_mdf(std::string& path) {
  cmsg login;
  int32_t status = 0;
  fm1920(12, login, status);
  const std::string user = status >= 0 ? login.str().substr(0, 16) : std::string();
  const char* directory = ENV_translate_variable("VNRX_TMP_DIR");

  int32_t channel = -1;
  for (int k = 0; k < kTemporaryNames; ++k) {
    const std::string name = candidate(user, k);
    if (directory != nullptr) {
      cmsg merged;
      fm1860(counted(directory), kMdfFileType, counted(name), merged, status);
      if (status < 0) return status;
      path = merged.str();
    } else {
      path = name;
    }
    fm1000(counted(path), kCreateNew, kMdfFileType, channel);
    if (channel >= 0) return channel;
    // A name that is taken is passed over; any other failure is the answer.
    int32_t exists = 0;
    fm1500(counted(path), kMdfFileType, exists);
    if (exists != 0) return channel;
  }
  return channel;
}

}  // namespace kelg_files
