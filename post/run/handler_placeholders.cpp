// STAND-INS for the post-word handlers that are not built yet: each notes its call (see
// placeholder_log.h) and refuses the command with message 2, as for a command that has no
// handler, so that no record is dropped silently. When a handler is built, delete its line
// here.
#include <string>

#include "post/run/dispatch.h"
#include "post/run/handlers.h"
#include "post/run/placeholder_log.h"

namespace {
void unbuilt_handler(const char* name) {
  placeholder_note(std::string("unbuilt handler ") + name);
  refuse_command();
}
}  // namespace

void swtch() { unbuilt_handler("swtch"); }
void stmode(int32_t&) { unbuilt_handler("stmode"); }
void cutcom() { unbuilt_handler("cutcom"); }
void rotate() { unbuilt_handler("rotate"); }
void op() { unbuilt_handler("op"); }
void set(int32_t&) { unbuilt_handler("set"); }
void pp_mach(int32_t&) { unbuilt_handler("pp_mach"); }
