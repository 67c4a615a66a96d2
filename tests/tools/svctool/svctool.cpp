/*
 * Looks up the first positional argument in a table filled during static initialization, runs that
 * entry with the remaining arguments and passes its exit status to kit::finish. The other
 * functions convert arguments and statuses for sub-commands.
 */
#include "tests/tools/svctool/svctool.h"

#include <cstdlib>
#include <cstring>
#include <map>

#include "syss/cfix/fm.h"
#include "syss/console/console.h"
#include "tests/tools/kit/driver_kit.h"

namespace {
std::map<std::string, SvcCommand>& commands() {
  // Built on first use, since registrars in other files may run before this file's own statics are
  // initialized.
  static std::map<std::string, SvcCommand> m;
  return m;
}
}  // namespace

void svc_register(const SvcCommand& command) { commands()[command.name] = command; }

void svc_print(const std::string& line) { con::write_line(line); }

cmsg to_cmsg(const std::string& s) {
  cmsg c;
  c.length = static_cast<int32_t>(s.size() > 132 ? 133 : s.size());
  // For 200 characters, 132 are copied while the length says 133.
  std::memcpy(c.chars, s.data(), s.size() > 132 ? 132 : s.size());
  return c;
}

int32_t to_int(const std::string& s) { return static_cast<int32_t>(std::strtol(s.c_str(), nullptr, 10)); }

std::string text_of(int32_t status) {
  cmsg t;
  fm1930(status, t);
  return t.str();
}

std::string outcome(int32_t status) {
  if (status >= 0) return std::to_string(status);
  return std::to_string(status) + " " + text_of(status);
}

extern "C" int MAIN__() {
  std::vector<std::string> pos;
  if (!kit::start(pos)) return 0;
  // Stays 2 when the command is missing or unknown.
  int rc = 2;
  if (pos.empty() || commands().count(pos[0]) == 0) {
    con::write_line("usage: svctool COMMAND [ARGUMENT...]");
    for (const auto& [name, c] : commands()) con::write_line(std::string("  ") + c.usage);
  } else {
    const SvcCommand& c = commands()[pos[0]];
    pos.erase(pos.begin());
    rc = c.run(pos);
  }
  return kit::finish(rc);
}
