// STAND-INS for the motion processor's routines that are not in the tree yet (the wire-EDM
// compensation and the NURBS words): they note the call (see placeholder_log.h) and write
// nothing. Delete each when its module lands.
#include <string>

#include "post/run/motion_iface.h"
#include "post/run/placeholder_log.h"

void agicut(int32_t mode) { placeholder_note("agicut(" + std::to_string(mode) + ")"); }

void nrbmot(int32_t&) { placeholder_note("nrbmot"); }
