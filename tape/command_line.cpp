// The tape translator's command line: -DIR=directory names the default directory of the
// file layer.
#include "syss/cfix/fm.h"
#include "syss/shar/arg.h"
#include "syss/shar/cmsg.h"
#include "syss/shar/text_helpers.h"
#include "tape/tape.h"

int32_t xmswrd() {
  cmsg name;
  cmsg_ftn_convert_char_to_cmsg("DIR", L_SPEC, name);
  // Not given, given without a value, or a value cut to the 132 characters a name holds:
  // the default directory stays as it is.
  cmsg directory;
  if (arg_ftn_get_switch(name, 3, directory) != 0) return 0;
  int32_t status = 0;
  fm1610(1, directory, status);
  if (status < 0) {
    poster(status);
    return status;
  }
  return 0;
}
