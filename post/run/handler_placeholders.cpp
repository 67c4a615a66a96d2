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

void op() { unbuilt_handler("op"); }
