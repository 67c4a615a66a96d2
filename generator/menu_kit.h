// The console menu kit of the generator: numbered menus, the value prompts and the status
// texts that fill a menu's status column. kelg draws every screen with them; tapcon and vpo
// link them for the punch end-of-block screen.
//
// Console conventions: a plain line is written list-directed (one blank, then the text); a
// formatted line is laid out exactly as its Fortran format gives it; a menu answer is read
// with "(BN,I4)". Texts are blank-padded fixed-width fields whose widths travel with them
// (the span's size); the entries of a menu literal and of a status array share one width,
// which is passed beside them.
//
// End of standard input: a menu with a default item returns it; a value prompt leaves the
// caller's answer as it was; a menu that has no answer to give there (esmdc in mode 1,
// esmdc1 on a single page) ends the run in order (con::end_run_at_end_of_input), and the
// console module ends the run when reads keep meeting the end, so no caller's loop can go
// on for ever.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

// ---- Menu literals

// A text array of fixed-width entries: each text blank-padded or cut to width, one after
// the other (a menu literal: the title, then the items; a status array: one text an item).
std::string text_array(int32_t width, std::initializer_list<std::string_view> entries);

// ---- Console menus

// Clears the screen (the form-feed line) when flag is 1.
void esclr(int32_t flag);
// The title block: an empty line, the title up to its last character that is neither blank
// nor NUL (in plain lines of 70 characters), an empty line; nothing for a blank title.
void eshedr(std::span<const char> title);

// A numbered menu of n items of width w (menu holds the title and the items, n + 1 entries);
// the screen is cleared first when clear is 1. choice is 1..n, or the default item for an
// empty answer or 0 (0 when the default is 0).
void es(int32_t n, std::span<const char> menu, int32_t default_item, int32_t clear, int32_t& choice,
        int32_t w);
// As es, with a current-status column: status holds n texts of width s (the last item's is
// never shown).
void esdc(int32_t n, std::span<const char> menu, std::span<const char> status, int32_t default_item,
          int32_t clear, int32_t& choice, int32_t w, int32_t s);
// As esdc, with an integer column of the n values (the last item's is never shown).
void esdi(int32_t n, std::span<const char> menu, std::span<const int32_t> values, int32_t default_item,
          int32_t clear, int32_t& choice, int32_t w);
// A menu with four columns (column k holds n texts of width wk) and no default item. Mode 1:
// choice 1..n; any other mode: a display that waits for the Return key (choice 0).
void esmdc(int32_t n, std::span<const char> menu, std::span<const char> c1, std::span<const char> c2,
           std::span<const char> c3, std::span<const char> c4, int32_t mode, int32_t clear,
           int32_t& choice, int32_t w, int32_t w1, int32_t w2, int32_t w3, int32_t w4);
// A page of a paged menu with four columns. Paging mode 0: a display (choice 0); 1 a single
// page; 3 a first page (item n - 1 is NEXT MENU, the default); 4 a last page (n - 1 is
// PREVIOUS MENU, the default); 2 a middle page (n - 2 NEXT MENU, the default, and n - 1
// PREVIOUS MENU). Item n is the caller's ENTRY COMPLETE.
void esmdc1(int32_t n, std::span<const char> menu, std::span<const char> c1, std::span<const char> c2,
            std::span<const char> c3, std::span<const char> c4, int32_t paging, int32_t clear,
            int32_t& choice, int32_t w, int32_t w1, int32_t w2, int32_t w3, int32_t w4);

// A YES/NO menu choice into a logical: 1 sets it true, 2 false, any other choice leaves it.
void xintl(int32_t choice, int32_t& logical);
// A logical into a YES/NO menu choice: true gives 1, false gives 2, any other value leaves
// the choice.
void xlint(int32_t logical, int32_t& choice);

// ---- Value prompts
// Each writes the "CURRENT STATUS" heading, the message with the current value, and asks
// until it reads an accepted answer. No prompt checks a range.

// A text: an answer whose first character is a blank is asked again. The message and the
// current text are shown without their trailing blanks.
void evdc(std::span<const char> message, std::span<const char> current, std::span<char> answer);
// A text: every answer is taken, a blank one too.
void evdcb(std::span<const char> message, std::span<const char> current, std::span<char> answer);
// An integer, read list-directed.
void evdi(std::span<const char> message, int32_t current, int32_t& answer);
// A real, read with "(F14.0)"; the current value is shown with the given decimals.
void evdr(std::span<const char> message, double current, int32_t decimals, double& answer);
// A real, read with "(F14.0)"; the current value is given as its status text.
void evrdc(std::span<const char> message, std::span<const char> status, double& answer);
// An integer, read with "(I6)"; the current value is given as its status text.
void evidc(std::span<const char> message, std::span<const char> status, int32_t& answer);

// A VALID / NOT VALID menu titled with the prompt; NOT VALID stores -1.0 (-1), VALID asks
// the value with evrdc (evidc) and the prompt as its message.
void ut200(double& item, std::span<const char> prompt, std::span<const char> status);
void ut210(int32_t& item, std::span<const char> prompt, std::span<const char> status);

// ---- Status texts (blank-padded into the field)

// "NOT VALID" for a negative value, else the value rounded half up to a whole number.
void ut100(double value, std::span<char> text);
// "NOT VALID" for a negative value, else its digits.
void ut110(int32_t value, std::span<char> text);
// By word validity state: 1 as ut100, 2 "NOT VALID", 3 "IGNORE"; any other state leaves the
// text.
void ut300(int32_t state, double value, std::span<char> text);
// By word validity state: 1 the text of function code k when the code is valid, else
// "NOT VALID"; 2 "NOT VALID"; 3 "IGNORE"; any other state leaves the text.
void ut480(int32_t state, int32_t k, std::span<char, 24> text);
// The text of function code k when the code is valid, else "NOT VALID". A code outside 1 to
// 600 is not valid.
void ut490(int32_t k, std::span<char> text);
