// The ISO reader's links to the numbered messages and to the motion processor's
// part-to-machine conversion.
#include "include/cl_record.h"
#include "post/motion/motion.h"
#include "post/output/messages.h"
#include "post/run/iso_reader.h"

namespace {
IsoMessageHook message_hook = nullptr;
}  // namespace

void iso_set_message_hook(IsoMessageHook hook) { message_hook = hook; }

void iso_pp_error(int32_t n, int32_t field) {
  if (message_hook != nullptr) message_hook({n, field, iclrdt.record_number});
  pp_error(n, field);
}

void iso_cnvxyz(const double* point, double* machine) { cnvxyz(point, machine); }
