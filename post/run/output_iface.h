// The block output and numbered-message routines that the record loop, the end of program
// and the dispatcher call. They belong to the block builder, the text blocks, the output
// files, the listing pages and the numbered messages; until those are in the tree the
// definitions in output_placeholders.cpp stand in for them.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// Block builder.
void flgset(int32_t n, int32_t force);                           // function code n on for the next block
void stevnt(int32_t which, int32_t kind, std::string_view name); // event name of the coming block
void setup(int32_t first, int32_t last, int32_t flag);           // mark registers, write the block when flag = 1

// End of block, text blocks, user texts, tape ends.
void nsub();                                                   // sequence-number word into the block image
void addeob(std::span<char> text, int32_t& n, int32_t size);   // end of block after column n
void prepun(int32_t& n);                                       // control codes of columns 1..n of the block image
void udtout(int32_t event, int32_t when);                      // user texts of an event
void leader(double length);                                    // leader or trailer frames
void rwstop(int32_t flag);                                     // rewind-stop block

// Output files and listing pages.
void prnter(std::string_view text);                                        // one listing line
void gpwrit(int32_t channel, std::string_view text, int32_t n, int32_t which);  // one NC or listing record
void endmsg();                                                             // end report
void toolst();                                                             // tool list

// Numbered messages: message n about the current CL record, field f shown as f - 1
// (0: no field).
void pp_error(int32_t n, int32_t field);
