/*
 * Keeps one process-wide list of noted texts behind a single accessor; a note reaches the optional
 * echo first, because storing it moves the string away.
 */
#include "post/run/placeholder_log.h"

#include <utility>

namespace {
std::vector<std::string>& calls() {
  static std::vector<std::string> noted;
  return noted;
}
void (*echo_to)(const std::string&) = nullptr;
}  // namespace

void placeholder_note(std::string text) {
  if (echo_to != nullptr) echo_to(text);
  calls().push_back(std::move(text));
}
void placeholder_echo(void (*echo)(const std::string& text)) { echo_to = echo; }
const std::vector<std::string>& placeholder_calls() { return calls(); }
void placeholder_clear() { calls().clear(); }
