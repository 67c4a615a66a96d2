// The default snapshot of the machine-data generator and the file names kept beside it:
// a copy of the machine data as the defaults set it, taken at the start of every pass of
// kelg, against which a save decides which items to write; and the MDFA path and the path
// of the binary MDF of the pass. The history lines have no copy: a file carries them all.
#pragma once

#include <cstdint>

#include "include/machine_data.h"
#include "syss/shar/cmsg.h"

constexpr int kMdfPathLength = 132;  // characters of mdapth and binpth

struct imdfcm_area {
  cmsg264 bincms;             // binary MDF path: the file read, or the temporary binary MDF
  cmsg264 mdacms;             // MDFA path: the file a save writes
  int32_t isnap[kNumI];       // I(1..8107)
};
struct cmdfcm_area {
  char csnap[kCcomonSize];     // the whole character area, C(1..1109) and the text behind
  char mdapth[kMdfPathLength]; // MDFA path, blank-padded
  char binpth[kMdfPathLength]; // binary MDF path, blank-padded
};
struct rmdfcm_area {
  double rsnap[kNumR];  // R(1..1309)
  double msnap[kNumM];  // M(1..98)
};
struct lmdfcm_area {
  int32_t lsnap[kNumL];  // L(1..967)
};

extern imdfcm_area imdfcm;
extern cmdfcm_area cmdfcm;
extern rmdfcm_area rmdfcm;
extern lmdfcm_area lmdfcm;
