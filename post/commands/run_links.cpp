/*
 * Points the call-back area at default routines, so calls made before connection still return.
 */
#include "post/commands/run_links.h"

namespace {
void no_swread(int32_t, int32_t& status) { status = -1; }
void no_pp02(const cmsg& name_in, cmsg& name_out, int32_t& status) {
  name_out = name_in;
  status = -1;
}
void no_sysset() {}
}  // namespace

runlnk_area runlnk = {no_swread, no_pp02, no_sysset};
