// STAND-INS (weak) for routines of other modules that the machine-state, text and
// positioning words call and that are not in this tree yet: the unit factors of the
// switch handling, the machine-data switch within a run, the dwell, the wire-EDM taper
// output and the linear block of the motion processor. Each notes its call; the real
// routine, once linked, takes the place of its stand-in.
#include <string>

#include "post/run/handlers_words.h"
#include "post/run/placeholder_log.h"

__attribute__((weak)) void convrt() { placeholder_note("convrt"); }
__attribute__((weak)) void chgmdf(int32_t mode, int32_t& status) {
  placeholder_note("chgmdf mode " + std::to_string(mode));
  status = 0;
}
__attribute__((weak)) void dwlset(double seconds) { placeholder_note("dwlset " + std::to_string(seconds)); }
__attribute__((weak)) void edmmsb(int32_t kind, double value) {
  placeholder_note("edmmsb " + std::to_string(kind) + " " + std::to_string(value));
}
__attribute__((weak)) void linout(int32_t x, int32_t y, int32_t t) {
  placeholder_note("linout " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(t));
}
// Without the motion processor the machine point is the CL point.
__attribute__((weak)) void convpt(double* p, double* q) {
  placeholder_note("convpt");
  for (int i = 0; i < 3; ++i) q[i] = p[i];
}
__attribute__((weak)) void cnvbck(const double* q, double* p) {
  placeholder_note("cnvbck");
  for (int i = 0; i < 3; ++i) p[i] = q[i];
}
__attribute__((weak)) void rapmot() { placeholder_note("rapmot"); }
__attribute__((weak)) void udtaft() { placeholder_note("udtaft"); }
