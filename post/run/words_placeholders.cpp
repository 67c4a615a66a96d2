// STAND-INS (weak) for routines of other modules that the machine-state, text and
// positioning words call and that are not in this tree yet: the wire-EDM taper output. Each notes its call; delete it when the real routine
// lands (a weak member of this library can keep the real one from being linked).
#include <string>

#include "post/run/handlers_words.h"
#include "post/run/placeholder_log.h"

__attribute__((weak)) void edmmsb(int32_t kind, double value) {
  placeholder_note("edmmsb " + std::to_string(kind) + " " + std::to_string(value));
}
