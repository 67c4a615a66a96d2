// The block output and numbered-message routines that the record loop, the end of program
// and the dispatcher call. The block builder, the end of block and the text blocks come
// from post/output; the output files, the listing pages and the numbered messages are
// stood in for by output_placeholders.cpp until they are in the tree.
#pragma once

#include <cstdint>
#include <string_view>

#include "post/output/output.h"

// Output files and listing pages.
void prnter(std::string_view text);                                             // one listing line
void gpwrit(int32_t channel, std::string_view text, int32_t n, int32_t which);  // one NC or listing record
void endmsg();                                                                  // end report
void toolst();                                                                  // tool list

// Numbered messages: message n about the current CL record, field f shown as f - 1
// (0: no field).
void pp_error(int32_t n, int32_t field);
