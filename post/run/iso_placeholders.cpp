// STAND-INS for services of modules that are not in the tree yet. Delete each when its
// module lands and make the declaration in iso_reader.h call the real routine:
// - iso_pp_error: the numbered messages (pp_error); here the calls are only recorded, so
//   that tests can see them.
// - iso_cnvxyz: the motion processor's cnvxyz; here machine coordinates equal CL
//   coordinates (no set-up transformation).
#include <vector>

#include "include/cl_record.h"
#include "post/run/iso_reader.h"

namespace {
std::vector<IsoMessage>& recorded() {
  static std::vector<IsoMessage> messages;
  return messages;
}
}  // namespace

void iso_pp_error(int32_t n, int32_t field) { recorded().push_back({n, field, iclrdt.record_number}); }

void iso_cnvxyz(const double* point, double* machine) {
  for (int k = 0; k < 3; ++k) machine[k] = point[k];
}

std::span<const IsoMessage> iso_recorded_messages() { return recorded(); }
void iso_clear_recorded_messages() { recorded().clear(); }
