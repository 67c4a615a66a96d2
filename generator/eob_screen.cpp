// The punch end-of-block screens: the parity menu, the EIA and ISO end-of-block menus and the
// user-defined end-of-block string.
#include "generator/eob_screen.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "generator/menu_kit.h"
#include "include/machine_data.h"
#include "syss/vn02/number_fields.h"

namespace {

constexpr int32_t kWidth = 50;
constexpr int32_t kStatusWidth = 24;
constexpr int32_t kEobText = 424;       // C(424), the end-of-block string
constexpr int32_t kEobTextLength = 25;  // its characters; a longer length is cut to it

// The values double as item numbers of kParityMenu, so the order of that menu must match.
enum Parity { kEia = 1, kIso = 2, kSevenBit = 3 };

const std::string kParityMenu = text_array(
    kWidth, {"PUNCH OUTPUT CODE PARITY FORMAT", "EIA   ( ODD PARITY PUNCHES )", "ISO   ( EVEN PARITY PUNCHES )",
             "7-BIT ASCII MCD"});
const std::string kEiaMenu = text_array(
    kWidth, {"PUNCH END-OF-BLOCK CODE FORMAT", "EIA, <EOB>", "EIA, $", "EIA, *", "EIA, USER DEFINED"});
// The first entry is the title; the item numbers after it are the cases of the switch in
// iso_end_of_block and the values of g_iso_default.
const std::string kIsoMenu = text_array(
    kWidth, {"PUNCH END-OF-BLOCK CODE FORMAT", "ISO, CR ONLY", "ISO, LF ONLY", "ISO, CR,LF", "ISO, LF,CR,CR",
             "ISO, $", "ISO, *", "ISO, USER DEFINED"});
const std::string kUserMenu = text_array(
    kWidth, {"     USER DEFINED END-OF-BLOCK", "USER DEFIND END-OF BLOCK CHARACTER STRING",
             "LENGTH OF USR END-OF-BLOCK CHARACTER-STRING", "ENTRY COMPLETE"});
const std::string kStringMessage = text_array(
    190, {"     DEFINE THE CHARACTER STRING FOR USER DEFINED END-OF-BLOK CODE. SPECIFY UNPRINTABLE "
          "CHARACTERS  BY ENCLOSING THEIR 3-DIGIT OCTAL VALUE IN ANGLE   BRACKETS (EXAMPLE: ESCAPE = "
          "<033>)."});
constexpr std::string_view kLengthMessage =
    "SPECIFY THE LENGTH OF THE USR END-OF-BLOCK CHARACTER STRING (LENGTH = NUMBER OF CHARACTERS. "
    "EXAMPLE:LENGTH OF <033> = 5).";

// The remembered default items of the two end-of-block menus, for the rest of the run.
int32_t g_eia_default = 1;
int32_t g_iso_default = 3;

// Text and length are set together. The length counts the characters as written, brackets
// included: "<CR><LF>" gives 8.
void set_end_of_block(std::string_view text) {
  C_set(kEobText, text);
  I(1752) = static_cast<int32_t>(text.size());
}

void eia_end_of_block(int32_t previous) {
  L(579) = 0;
  L(414) = 1;
  L(417) = L(418) = L(748) = 0;
  if (L(749) != 0) g_eia_default = 1;
  if (L(750) != 0) g_eia_default = 2;
  if (L(751) != 0) g_eia_default = 3;
  if (L(752) != 0) g_eia_default = 4;
  // L(750) to L(752) are shared with the ISO menu, so after a change of code they say nothing
  // about an EIA choice. The default then goes back to item 1, overriding what was derived from
  // them.
  if (previous != kEia) {
    g_eia_default = 1;
    L(749) = 1;
    set_end_of_block("<EOB>");
  }
  int32_t choice = 0;
  es(4, kEiaMenu, g_eia_default, 0, choice, kWidth);
  L(749) = L(750) = L(751) = L(752) = 0;
  switch (choice) {
    case 1: L(749) = 1; set_end_of_block("<EOB>"); break;
    case 2: L(750) = 1; set_end_of_block("$"); break;
    case 3: L(751) = 1; set_end_of_block("*"); break;
    // USER DEFINED leaves the current text and length in place as the starting point for
    // user_end_of_block, which eobset runs afterwards.
    default: L(752) = 1; break;
  }
}

void iso_end_of_block(int32_t previous) {
  L(414) = L(749) = L(579) = 0;
  // L(417) stands for CR and L(418) for LF. Both set mean item 3, one alone item 1 or 2; the later
  // tests override this for the remaining kinds.
  if (L(417) != 0 && L(418) != 0) g_iso_default = 3;
  if (L(417) != 0 && L(418) == 0) g_iso_default = 1;
  if (L(418) != 0 && L(417) == 0) g_iso_default = 2;
  if (L(748) != 0) g_iso_default = 4;
  if (L(750) != 0) g_iso_default = 5;
  if (L(751) != 0) g_iso_default = 6;
  if (L(752) != 0) g_iso_default = 7;
  if (previous != kIso) {
    g_iso_default = 3;
    L(417) = L(418) = 1;
    set_end_of_block("<CR><LF>");
  }
  int32_t choice = 0;
  es(7, kIsoMenu, g_iso_default, 0, choice, kWidth);
  // The old kind is cleared only after the default has been read from it, and before the switch
  // sets the new one, so no two kinds stay set together.
  L(417) = L(418) = L(748) = L(750) = L(751) = L(752) = 0;
  switch (choice) {
    case 1: L(417) = 1; set_end_of_block("<CR>"); break;
    case 2: L(418) = 1; set_end_of_block("<LF>"); break;
    case 3: L(417) = L(418) = 1; set_end_of_block("<CR><LF>"); break;
    case 4: L(748) = 1; set_end_of_block("<LF><CR><CR>"); break;
    case 5: L(750) = 1; set_end_of_block("$"); break;
    case 6: L(751) = 1; set_end_of_block("*"); break;
    default: L(752) = 1; break;
  }
}

// The USER DEFINED END-OF-BLOCK screen: the string and its length, each set by the user.
void user_end_of_block() {
  for (;;) {
    // One status field of 24 characters per menu item: the string, its length, and blanks for
    // ENTRY COMPLETE.
    std::string status(static_cast<size_t>(3 * kStatusWidth), ' ');
    const std::string_view text = C_view(kEobText);
    std::copy_n(text.begin(), kStatusWidth, status.begin());
    xintc(I(1752), std::span<char>(status.data() + kStatusWidth, kStatusWidth));
    int32_t choice = 0;
    esdc(3, kUserMenu, status, 3, 1, choice, kWidth, kStatusWidth);
    if (choice == 1) {
      std::string answer(text);
      evdc(kStringMessage, text, answer);
      // Storing a new string does not touch I(1752); the length changes only through item 2.
      C_set(kEobText, answer);
    } else if (choice == 2) {
      int32_t length = I(1752);
      evdi(kLengthMessage, I(1752), length);
      // Keeps the length within 1 to 25: an entry of 0 becomes 1 and 40 becomes 25.
      I(1752) = std::clamp(length, 1, kEobTextLength);
    } else {
      return;
    }
  }
}

}  // namespace

// The current code is read from the flags, L(579) taking precedence over L(414), and ISO when
// neither is set. It serves as the menu default and, as previous, tells the end-of-block menus
// whether the code has changed.
void eobset() {
  int32_t parity = kIso;
  if (L(414) != 0) parity = kEia;
  if (L(579) != 0) parity = kSevenBit;
  const int32_t previous = parity;
  int32_t choice = 0;
  es(3, kParityMenu, parity, 0, choice, kWidth);
  if (choice == kEia) {
    eia_end_of_block(previous);
  } else if (choice == kIso) {
    iso_end_of_block(previous);
  } else {
    L(579) = 1;
    L(414) = L(417) = L(418) = 0;
    // Clearing runs through L(752), so the 7-bit choice never leads to the user-defined screen
    // below. The text C(424) and its length stay as they were.
    for (int k = 748; k <= 752; ++k) L(k) = 0;
  }
  if (L(752) != 0) user_end_of_block();
}
