#include "post/run/placeholder_log.h"

#include <utility>

namespace {
std::vector<std::string>& calls() {
  static std::vector<std::string> noted;
  return noted;
}
}  // namespace

void placeholder_note(std::string text) { calls().push_back(std::move(text)); }
const std::vector<std::string>& placeholder_calls() { return calls(); }
void placeholder_clear() { calls().clear(); }
