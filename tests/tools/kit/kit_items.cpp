// Machine-data item settings of the drivers' command lines.
#include "tests/tools/kit/driver_kit.h"

#include <cstring>

#include "include/machine_data.h"

namespace kit {

int item_count(char area) {
  switch (area) {
    case 'I': return kNumI;
    case 'R': return kNumR;
    case 'M': return kNumM;
    case 'L': return kNumL;
    case 'C': return kNumC;
    case 'H': return kNumH;
  }
  return 0;
}

// Only reads the numbers: "7..3" is accepted here, and set_items refuses it for its order. When
// the second number fails, first may already be changed.
bool parse_item_range(std::string_view s, int& first, int& last) {
  const size_t dots = s.find("..");
  if (dots == std::string_view::npos) {
    if (!parse_int(s, first)) return false;
    last = first;
    return true;
  }
  return parse_int(s.substr(0, dots), first) && parse_int(s.substr(dots + 2), last);
}

bool set_items(char area, int first, int last, std::string_view value, const ItemSyntax& syntax) {
  if (area == 'H' || std::strchr(syntax.areas, area) == nullptr) return false;
  // An unknown letter has an item count of 0, so no range can pass this test for it.
  if (first < 1 || last > item_count(area) || first > last) return false;
  if (area == 'C') {
    if (first != last) return false;
    C_set(first, value);
    return true;
  }
  // The value is read once, before the loop stores anything, so a value that does not read leaves
  // the whole range unchanged.
  int whole = 0;
  double real = 0.0;
  if (area == 'L') {
    // T and F are tried first; any other text goes to the integer reader if the syntax allows
    // numbers for L.
    if (syntax.logical_letters && (value == "T" || value == "F")) whole = value == "T" ? 1 : 0;
    else if (!syntax.logical_numbers || !syntax.integer(value, whole)) return false;
  } else if (area == 'I') {
    if (!syntax.integer(value, whole)) return false;
  } else if (!syntax.real(value, real)) {
    return false;
  }
  for (int n = first; n <= last; ++n) {
    switch (area) {
      case 'I': I(n) = whole; break;
      case 'L': L(n) = whole; break;
      case 'R': R(n) = real; break;
      case 'M': M(n) = real; break;
    }
  }
  return true;
}

bool is_item_setting(std::string_view s, const ItemSyntax& syntax) {
  // The zero character is excluded by hand because strchr also finds the terminator of areas. The
  // size test comes first, as it guards s[1].
  return s.size() > 2 && s[1] == '(' && s[0] != '\0' && std::strchr(syntax.areas, s[0]) != nullptr &&
         s.find(")=") != std::string_view::npos;
}

bool apply_item_setting(std::string_view s, const ItemSyntax& syntax) {
  if (!is_item_setting(s, syntax)) return false;
  // In "I(12)=5" close is 4, the number is the two characters from 2, and the value starts at 6.
  // The first ")=" counts, so a C text may contain another one.
  const size_t close = s.find(")=");
  const std::string_view inside = s.substr(2, close - 2);
  int first = 0, last = 0;
  if (syntax.ranges ? !parse_item_range(inside, first, last) : !parse_int(inside, first)) return false;
  if (!syntax.ranges) last = first;
  return set_items(s[0], first, last, s.substr(close + 2), syntax);
}

}  // namespace kit
