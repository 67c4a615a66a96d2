// Line pieces that the menus and the value prompts of the menu kit share.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "syss/console/console.h"

namespace kit_lines {

// The characters from..from+length-1 of a text, as far as the text goes.
std::string_view piece(std::span<const char> text, size_t from, size_t length);
// Entry k (0 the title) of a text array of entries of width w.
std::string_view entry(std::span<const char> array, int k, int w);
// A text blank-padded or cut to width.
std::string fit(std::string_view text, size_t width);
// Whether every character is a blank or NUL.
bool blank_or_nul(std::string_view text);
// The text up to its last character that is neither blank nor NUL.
std::string_view significant(std::string_view text);
// The text without its trailing blanks.
std::string_view trim_blanks(std::string_view text);

// The characters of text from `from` on, in pieces of `size` characters, each written with
// the format (of one A field) when it holds a character other than blank and NUL.
void continuation(const char* format, std::string_view text, size_t from, size_t size);
// The plain line of 55 blanks and "CURRENT STATUS" (the heading starts in column 57).
void status_heading();

// The lines that say why an answer is asked again.
// A menu answer that is not a number, not an item number or, with too_long, does not fit
// the four columns read.
void reject_selection(int n, bool too_long);
// A display that waits for the Return key got another answer.
void reject_display();
// A number prompt's answer: how it failed, the field width (0 for a free-form read) and
// whether a whole number is asked.
void reject_number(con::Answer how, int width, bool whole);
// A text prompt's answer that starts with a blank.
void reject_leading_blank();
// A text answer that could not be read.
void reject_text();

}  // namespace kit_lines
