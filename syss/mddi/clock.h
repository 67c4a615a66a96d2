// The clock of the services.
#pragma once

#include <ctime>

namespace mddi {
// The current calendar time. A run can be pinned to one instant for reproducible tests by
// VNRX_TEST_CLOCK in the process environment (seconds since 1970-01-01 00:00:00 UTC).
std::time_t now();
// The local broken-down time of now().
std::tm local_now();
}  // namespace mddi
