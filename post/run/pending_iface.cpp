// Weak stand-ins for the routines of pending_iface.h. Each does the least a run needs and
// gives way to the module's own definition when that is linked.
#include "post/run/pending_iface.h"

#include "syss/cfix/fm.h"

#define VNRX_WEAK __attribute__((weak))

VNRX_WEAK void punch(std::string_view, std::string_view, int32_t) {}
VNRX_WEAK void delvn(std::string_view file_name) {
  cmsg n;
  cmsg_ftn_convert_char_to_cmsg(file_name, L_SPEC, n);
  int32_t status = 0;
  fm1510(n, 0, status);
}
