// Writer of EIA RS-494 BCL: 32-bit words, most significant byte first: a header of text
// words, then for each statement its major word and its data words.
#pragma once

#include <cstdint>

#include "cams/clf_rec.h"
#include "cams/clf_voc.h"

// 0, or -1 when a statement gave an error (at once when the header cannot be re-read or a
// write fails).
int32_t CLF_bclclf(CLF_line* list, const CLF_voc* voc, const CLF_syn* syns, int32_t source_channel,
                   int32_t out_channel, int32_t feed_flag, int32_t err_channel);
// The major word: the preset high half (0x8000 for post commands and FINI, 0x9001 or 0x9201
// for motion, 0x9100 for a circle), plus the word's vocabulary code for post commands, and
// the sequence number (above 65535: modulo 65534) as the low half; 0xFFFFFFFF after a
// message for a word the vocabulary lacks.
uint32_t CLF_bclmajor(uint32_t preset, int32_t sequence, const char* word, const CLF_voc* voc,
                      const CLF_stmt* stmt, int32_t err_channel);
// 0x7FFF0000 + the word's code; 0xFFFFFFFF after a message for a word the vocabulary lacks.
uint32_t CLF_bclminor(const char* word, const CLF_voc* voc, const CLF_stmt* stmt, int32_t err_channel);
// The number word of v (already multiplied by its factor): trunc(v), two's complement.
uint32_t CLF_bclnumber(double v);
