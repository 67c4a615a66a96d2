// The run state of the tool-change and machine-state post words. Defined on its own, with
// no calls out, so that the motion processor can read it (the alignment block reads the
// head in use) without pulling the post-word handlers into every program that links it.
#include "post/run/handlers_tools.h"

toolrun_area toolrun = [] {
  toolrun_area t{};
  t.first_head = 1;
  t.restate_lead = 1;
  return t;
}();
