// The function codes the motion processor asks for in every block (the motion code, the
// feed-mode code) are nearly always the modal codes already in force: flgset(n, 0) then
// changes nothing, and the call is left out where that is certain.
#pragma once

#include <cstdint>

#include "include/machine_data.h"
#include "post/output/output.h"

#ifdef VNRX_CHECK_TRACKING
#include <cstdio>
#include <cstdlib>
#include <cstring>
#endif

// flgset(n, 0) changes nothing: no function code is on (the code tracking says so, and a
// switched-off code list has nothing for the call to switch off), and n is a code the call
// leaves alone (out of range, its group out of range or not in use, a code the machine
// lacks) or the modal code in force of its group, which an unforced call does not restate.
inline bool code_switch_settled(int32_t n) {
  if (codtrk.maybe_on) return false;
  if (n <= 0 || n > 600) return true;
  const int32_t g = I(kCodeGroup + n);
  if (g <= 0 || g > 100 || I(kGroupInUse + g) != 1 || I(kCodeValid + n) != 1) return true;
  return I(kCodeInForce + g) == n && I(kCodeModality + n) != 1;
}

// flgset(n, 0), left out when it would change nothing.
inline void switch_code_unforced(int32_t n) {
  if (!code_switch_settled(n)) {
    flgset(n, 0);
    return;
  }
#ifdef VNRX_CHECK_TRACKING
  // The call left out must leave the codes on and the codes in force as they are.
  static int32_t active[600], in_force[100];
  std::memcpy(active, &I(kCodeActive + 1), sizeof active);
  std::memcpy(in_force, &I(kCodeInForce + 1), sizeof in_force);
  flgset(n, 0);
  if (std::memcmp(active, &I(kCodeActive + 1), sizeof active) != 0 ||
      std::memcmp(in_force, &I(kCodeInForce + 1), sizeof in_force) != 0 || codtrk.maybe_on) {
    std::fprintf(stderr, "function codes: code %d was taken as settled but flgset changes it\n",
                 static_cast<int>(n));
    std::abort();
  }
#endif
}
