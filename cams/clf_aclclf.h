// EIA RS-494: the statement normalisation that both RS-494 writers apply, the ACL writer
// (statement text, one sequence-numbered line per statement), and what the BCL writer shares
// with it (the header text, the lathe flag).
#pragma once

#include <cstdint>

#include "cams/clf_rec.h"
#include "cams/clf_voc.h"

// Writes the statement list as ACL lines; 0, or -1 when a statement gave an error (at once
// when the header cannot be re-read, a line cannot be written or the normalisation fails).
int32_t CLF_aclclf(CLF_line* list, const CLF_voc* voc, const CLF_syn* syns, int32_t source_channel,
                   int32_t out_channel, int32_t feed_flag, int32_t err_channel);
// Raises the sequence counter by 2 and gives it as "%d " (above 65535: modulo 65534).
const char* CLF_aclseq(const CLF_stmt* stmt);

// Rewrites a split statement into its RS-494 form: 1 nothing changed, 0 rewritten, -1 after
// an error message (the fields may be rewritten all the same). Counter 0 starts a CL file:
// every remembered parameter and cycle is forgotten.
int32_t CLF_aclnorm(CLF_fields* fields, const CLF_stmt* stmt, int32_t counter, int32_t feed_flag,
                    int32_t err_channel);
// Removes from the end every "0" and every character of code 32 or less (bytes of 128 and
// above count as such): 10.5000000 becomes 10.5, 100.0000000 becomes 100.
void CLF_trimzero(char* text);

// The header text of an RS-494 file: from the source's first line when it begins with the
// marker and text follows it, else the fallback; the first non-blank character from the
// seventh on becomes the letter. 0, or -1 when the line cannot be re-read.
int32_t CLF_rs494header(int32_t source_channel, const char* marker, const char* fallback, char letter,
                        char* text_out);
// The lathe flag from a TOOLPATH or TLDATA statement (other statements leave it).
void CLF_rs494lathe(const CLF_fields* fields, bool& lathe);
