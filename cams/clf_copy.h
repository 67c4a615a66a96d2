// COPY and INDEX: copies of the stretch of statements that INDEX statements mark, unchanged,
// shifted or turned about the Z axis, inserted where the COPY statement stands.
#pragma once

#include <cstdint>

#include "cams/clf_rec.h"
#include "cams/cmem.h"

// One COPY statement, as handed to the motion transformation.
struct CLF_copy {
  char word[CLF_WORD];       // the COPY statement's word
  char transform[CLF_WORD];  // SAME, TRANSL or XYROT
  int32_t index;
  int32_t count;
  double value[3];  // (dx, dy, dz) for TRANSL, (angle in radians, 0, 0) for XYROT
};

// Expands every COPY statement of the list; 0, or -1 when one was faulty.
int32_t CLF_cpyexp(CLF_line** list, const CLF_syn* syns, CMEM_pool* pool, int32_t err_channel);
// Rewrites the coordinate fields of a GOTO, GODLTA, FROM or CIRCLE statement by the copy's
// transformation; other statements are left alone.
void CLF_motproc(CLF_fields* fields, const CLF_copy* copy);
