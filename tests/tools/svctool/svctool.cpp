#include "tests/tools/svctool/svctool.h"

#include <cstring>
#include <map>

#include "syss/cfix/fm.h"
#include "syss/console/console.h"
#include "syss/shar/arg.h"
#include "syss/shar/start.h"

namespace {
std::map<std::string, SvcCommand>& commands() {
  static std::map<std::string, SvcCommand> m;
  return m;
}
}  // namespace

void svc_register(const SvcCommand& command) { commands()[command.name] = command; }

void svc_print(const std::string& line) { con::write_line(line); }

extern "C" int MAIN__() {
  int32_t status = sys_ftn_init_main();
  if (status < 0) {
    con::write_line("ERROR INITIALIZING FILE SYSTEM");
    return 0;
  }
  std::vector<std::string> pos;
  for (int32_t i = 1;; ++i) {
    const char* a = ARG_get_argument(i);
    if (a == nullptr) break;
    pos.emplace_back(a);
  }
  int rc = 2;
  if (pos.empty() || commands().count(pos[0]) == 0) {
    con::write_line("usage: svctool COMMAND [ARGUMENT...]");
    for (const auto& [name, c] : commands()) con::write_line(std::string("  ") + c.usage);
  } else {
    const SvcCommand& c = commands()[pos[0]];
    pos.erase(pos.begin());
    rc = c.run(pos);
  }
  fm1901();
  mdexit();
  con::flush();
  if (rc != 0) std::exit(rc);
  return 0;
}
