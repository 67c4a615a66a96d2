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

void endsb(int32_t, int32_t&) { unbuilt_handler("endsb"); }
void stop() { unbuilt_handler("stop"); }
void opstop() { unbuilt_handler("opstop"); }
void helix() { unbuilt_handler("helix"); }
void rapid() { unbuilt_handler("rapid"); }
void rtrct() { unbuilt_handler("rtrct"); }
void powr() { unbuilt_handler("powr"); }
void fflush() { unbuilt_handler("fflush"); }
void unload() { unbuilt_handler("unload"); }
void zero() { unbuilt_handler("zero"); }
void usersb() { unbuilt_handler("usersb"); }
void reset() { unbuilt_handler("reset"); }
void gohome(int32_t&) { unbuilt_handler("gohome"); }
void tmark() { unbuilt_handler("tmark"); }
void fedrat() { unbuilt_handler("fedrat"); }
void delay() { unbuilt_handler("delay"); }
void air() { unbuilt_handler("air"); }
void opskip() { unbuilt_handler("opskip"); }
void mchtol() { unbuilt_handler("mchtol"); }
void pivotz() { unbuilt_handler("pivotz"); }
void seqno() { unbuilt_handler("seqno"); }
void disply() { unbuilt_handler("disply"); }
void auxfun() { unbuilt_handler("auxfun"); }
void check() { unbuilt_handler("check"); }
void origin() { unbuilt_handler("origin"); }
void coolnt() { unbuilt_handler("coolnt"); }
void spindl() { unbuilt_handler("spindl"); }
void turret(int32_t&) { unbuilt_handler("turret"); }
void thread() { unbuilt_handler("thread"); }
void trans() { unbuilt_handler("trans"); }
void pprint() { unbuilt_handler("pprint"); }
void partsb() { unbuilt_handler("partsb"); }
void insert() { unbuilt_handler("insert"); }
void prefun() { unbuilt_handler("prefun"); }
void scycle() { unbuilt_handler("scycle"); }
void clrsrf() { unbuilt_handler("clrsrf"); }
void slowdn() { unbuilt_handler("slowdn"); }
void units() { unbuilt_handler("units"); }
void lintol() { unbuilt_handler("lintol"); }
void safety() { unbuilt_handler("safety"); }
void clamp() { unbuilt_handler("clamp"); }
void load() { unbuilt_handler("load"); }
void stan() { unbuilt_handler("stan"); }
void op() { unbuilt_handler("op"); }
void timesb() { unbuilt_handler("timesb"); }
void tstock() { unbuilt_handler("tstock"); }
void macall() { unbuilt_handler("macall"); }
void macst() { unbuilt_handler("macst"); }
void macnd() { unbuilt_handler("macnd"); }
void stloop() { unbuilt_handler("stloop"); }
void ndlpsb() { unbuilt_handler("ndlpsb"); }
void selct() { unbuilt_handler("selct"); }
