/*
 * Supplies the current time, real or pinned by an environment variable, and splits it into local
 * date and time fields for clkdr.
 */
#include "syss/mddi/clock.h"

#include <cstdlib>

#include "syss/mach/mach.h"

namespace mddi {

std::time_t now() {
  if (const char* fixed = std::getenv("VNRX_TEST_CLOCK"); fixed != nullptr && fixed[0]) {
    char* end = nullptr;
    long long v = std::strtoll(fixed, &end, 10);
    // The whole text must be a number; "12x" or an empty value falls back to the real clock.
    if (end != fixed && *end == '\0') return static_cast<std::time_t>(v);
  }
  return std::time(nullptr);
}

std::tm local_now() {
  std::time_t t = now();
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

}  // namespace mddi

void clkdr(int32_t& hour, int32_t& minute, int32_t& second, int32_t& month, int32_t& day,
           int32_t& year) {
  std::tm tm = mddi::local_now();
  hour = tm.tm_hour;
  minute = tm.tm_min;
  second = tm.tm_sec;
  month = tm.tm_mon + 1;
  day = tm.tm_mday;
  year = tm.tm_year + 1900;
}
