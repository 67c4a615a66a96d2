/*
 * Cuts and pads the fixed-width texts of menus and prompts, and writes the lines that tell why an
 * answer was refused. A text array is one flat run of characters in which entry k starts at k * w.
 * The views returned point into the caller's text, which must outlive them; fit returns a copy.
 * The refusal functions only write, so asking again is left to the caller.
 */
#include "generator/kit_lines.h"

#include <string>

namespace kit_lines {

std::string_view piece(std::span<const char> text, size_t from, size_t length) {
  // This test comes first so that the unsigned subtraction below cannot wrap. With 10 characters,
  // from 8 and length 5 give the last 2.
  if (from >= text.size()) return {};
  if (length > text.size() - from) length = text.size() - from;
  return std::string_view(text.data() + from, length);
}

std::string_view entry(std::span<const char> array, int k, int w) {
  // A negative k would turn into a huge offset in the cast.
  if (k < 0 || w <= 0) return {};
  return piece(array, static_cast<size_t>(k) * static_cast<size_t>(w), static_cast<size_t>(w));
}

std::string fit(std::string_view text, size_t width) {
  std::string s(text.substr(0, width));
  s.resize(width, ' ');
  return s;
}

// An empty text counts as blank.
bool blank_or_nul(std::string_view text) {
  for (char c : text)
    if (c != ' ' && c != '\0') return false;
  return true;
}

std::string_view significant(std::string_view text) {
  size_t n = text.size();
  while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\0')) --n;
  return text.substr(0, n);
}

// Unlike significant, this stops at a NUL, which then stays in the text.
std::string_view trim_blanks(std::string_view text) {
  size_t n = text.size();
  while (n > 0 && text[n - 1] == ' ') --n;
  return text.substr(0, n);
}

void continuation(const char* format, std::string_view text, size_t from, size_t size) {
  // size must be above 0, or the loop would not advance. For 120 characters, from 50 and size 40
  // give pieces at 50 and 90, the last with 30 characters.
  for (size_t at = from; at < text.size(); at += size) {
    std::string_view p = text.substr(at, size);
    if (!blank_or_nul(p)) con::write_formatted(format, {p});
  }
}

void status_heading() { con::write_line(std::string(55, ' ') + "CURRENT STATUS"); }

// too_long is tested before n, so it decides the message even for a menu without items.
void reject_selection(int n, bool too_long) {
  if (too_long) {
    con::write_line("ANSWER TOO LONG, AT MOST 4 CHARACTERS");
  } else if (n < 1) {
    con::write_line("INVALID SELECTION, PRESS CARRIAGE RETURN");
  } else {
    con::write_line("INVALID SELECTION, ENTER A NUMBER FROM 1 TO " + std::to_string(n));
  }
}

void reject_display() { con::write_line("ONLY CARRIAGE RETURN IS ACCEPTED"); }

void reject_number(con::Answer how, int width, bool whole) {
  switch (how) {
    case con::Answer::TooLong:
      con::write_line("ANSWER TOO LONG, AT MOST " + std::to_string(width) + " CHARACTERS");
      break;
    case con::Answer::OutOfRange:
      con::write_line("NUMBER TOO LARGE");
      break;
    default:
      con::write_line(whole ? "INVALID NUMBER, ENTER A WHOLE NUMBER" : "INVALID NUMBER");
      break;
  }
}

void reject_leading_blank() { con::write_line("ENTER A TEXT THAT DOES NOT START WITH A BLANK"); }

void reject_text() { con::write_line("INVALID ANSWER"); }

}  // namespace kit_lines
