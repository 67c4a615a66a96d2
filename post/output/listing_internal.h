// Helpers shared by the listing routines of this library.
#pragma once

#include <cstdint>
#include <string_view>

namespace outfiles {

// The text without trailing blanks, at least 1 and at most 132 characters (a blank line is
// one blank).
std::string_view listing_line(std::string_view text);
// One line to the destination of I(749): 1 the listing file, 2 the line printer, 3 the
// terminal (a list-directed console line), 0 nothing. The line counter is not changed.
void listing_to_destination(std::string_view text);
// One line to the listing file or the line printer only (title page, form feeds).
void listing_to_paper(std::string_view text);
// A form-feed line (the character of code 12) to the listing file or the line printer.
void listing_form_feed();
// True until the first listing line of the run has been passed to prnter.
bool first_listing_line_pending();
// The page number of headr2 into headr1 (3 characters, left-aligned).
void store_page_text();
// Forgets the header lines built so far (a new run in the same process).
void reset_header_lines();
// True when the page holds its I(136) lines (I(136) of 0 or less: pages never fill).
bool page_full();

}  // namespace outfiles
