// The ISO reader's links to the numbered messages and to the motion processor's
// part-to-machine conversion. The messages are also recorded, so that tests can see them.
#include <vector>

#include "include/cl_record.h"
#include "post/motion/motion.h"
#include "post/output/messages.h"
#include "post/run/iso_reader.h"

namespace {
std::vector<IsoMessage>& recorded() {
  static std::vector<IsoMessage> messages;
  return messages;
}
}  // namespace

void iso_pp_error(int32_t n, int32_t field) {
  recorded().push_back({n, field, iclrdt.record_number});
  pp_error(n, field);
}

void iso_cnvxyz(const double* point, double* machine) { cnvxyz(point, machine); }

std::span<const IsoMessage> iso_recorded_messages() { return recorded(); }
void iso_clear_recorded_messages() { recorded().clear(); }
