// Default extension of a file type for a blank-padded name. Kept apart from the other
// text helpers because it is the only one that needs the file-channel layer's name
// routines.
#include "syss/cfix/fm.h"
#include "syss/shar/cmsg.h"
#include "syss/shar/text_helpers.h"

int32_t kx4569(std::string_view name, int32_t file_type, std::span<char> result, int32_t& status) {
  cmsg in;
  cmsg_ftn_convert_char_to_cmsg(name, L_SPEC, in);
  cmsg out;
  status = 0;
  fm1830(in, file_type, out, status);
  cmsg_ftn_convert_cmsg_to_char(out, result.data(), static_cast<int32_t>(result.size()));
  return 0;
}
