// Stand-ins for the tape punch routines (tape_punch.h).
#include "post/run/tape_punch.h"

#include "syss/cfix/fm.h"
#include "syss/shar/cmsg.h"

void punch(std::string_view, std::string_view, int32_t) {}

void delvn(std::string_view file_name) {
  cmsg n;
  cmsg_ftn_convert_char_to_cmsg(file_name, L_SPEC, n);
  int32_t status = 0;
  fm1510(n, 0, status);
}
