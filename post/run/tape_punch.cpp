// Stand-ins for the tape punch routines (tape_punch.h).
#include "post/run/tape_punch.h"

#include "syss/cfix/fm.h"
#include "syss/shar/cmsg.h"

void punch(std::string_view, std::string_view, int32_t) {}

void delvn(std::string_view file_name) {
  int32_t status = 0;
  fm1510(counted(file_name), 0, status);
}
