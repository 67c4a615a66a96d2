// Writer of ISO 4343 CL text: one card of 80 characters per statement (more when it is
// long), the statement text in columns 1 to 72 and the line number x 10 in columns 73 to 80.
#pragma once

#include <cstdint>

#include "cams/clf_rec.h"
#include "cams/clf_voc.h"

int32_t CLF_isoclf(CLF_line* list, const CLF_voc* voc, const CLF_syn* syns, int32_t out_channel,
                   int32_t err_channel);
// Writes the card or cards of one statement from its fields, with the current sequence
// number; 0, or -1 when a write failed or the text cannot be split into cards.
int32_t CLF_isocard(int32_t out_channel, CLF_fields* fields);
