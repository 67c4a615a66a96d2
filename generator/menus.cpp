// The console menus: numbered menus with and without status columns, the title block and
// the screen clear, and the YES/NO converters.
#include <string>

#include "generator/kit_lines.h"
#include "generator/menu_kit.h"
#include "syss/console/console.h"

using kit_lines::continuation;
using kit_lines::entry;
using kit_lines::fit;
using kit_lines::piece;

namespace {

constexpr const char* kSelectionPrompt = "ENTER SELECTION: ";
constexpr const char* kReturnPrompt = "(press carriage return to continue)";
constexpr const char* kSelectionFormat = "(BN,I4)";
constexpr int kSelectionWidth = 4;

const char* marker(int k, int default_item) { return k == default_item ? ".>" : ". "; }

// The column text of item k (1-based) of an array of texts of width w.
std::string_view column(std::span<const char> array, int k, int w) { return entry(array, k - 1, w); }

// Asks until the answer is 0 to n; 0 (an empty line, the end of input too) gives the
// default item.
void ask_selection(int32_t n, int32_t default_item, int32_t& choice) {
  for (;;) {
    con::write_line(kSelectionPrompt);
    int32_t v = 0;
    const con::Answer a = con::read_formatted(kSelectionFormat, kSelectionWidth, v);
    if (a == con::Answer::End) {
      choice = default_item;
      return;
    }
    if (a == con::Answer::Read && v >= 0 && v <= n) {
      choice = v == 0 ? default_item : v;
      return;
    }
    kit_lines::reject_selection(n, a == con::Answer::TooLong);
  }
}

// Asks until the answer is 1 to n, an empty answer (0) giving the default item; with
// display set, a display that accepts only the empty answer. At the end of input the empty
// answer is taken when it is accepted; otherwise there is no answer to give and the run
// ends.
void ask_page(int32_t n, int32_t default_item, bool display, int32_t& choice) {
  for (;;) {
    con::write_line(display ? kReturnPrompt : kSelectionPrompt);
    int32_t v = 0;
    const con::Answer a = con::read_formatted(kSelectionFormat, kSelectionWidth, v);
    if (a == con::Answer::End && !display && default_item == 0) con::end_run_at_end_of_input();
    if (a == con::Answer::End || a == con::Answer::Read) {
      if (v == 0) v = default_item;
      if (display ? v == 0 : (v >= 1 && v <= n)) {
        choice = v;
        return;
      }
    }
    if (display) {
      kit_lines::reject_display();
    } else {
      kit_lines::reject_selection(n, a == con::Answer::TooLong);
    }
  }
}

// The four column arrays of esmdc and esmdc1 with their widths.
struct FourColumns {
  std::span<const char> c1, c2, c3, c4;
  int32_t w1, w2, w3, w4;
};

// A row of the item number, ". ", the item text and the four column texts of item k.
void four_column_row(const char* format, int32_t k, const std::string& text, const FourColumns& c) {
  con::write_formatted(format, {k, ". ", text, column(c.c1, k, c.w1), column(c.c2, k, c.w2),
                                column(c.c3, k, c.w3), column(c.c4, k, c.w4)});
}

// The item text of a four-column menu: padded to 50 characters for items narrower than 33,
// else the first 33 (the rest follows as continuation pieces of 33).
std::string four_column_text(std::string_view item, int32_t w) {
  return w < 33 ? fit(item, 50) : std::string(item.substr(0, 33));
}

void title_block(std::span<const char> menu, int32_t clear, int32_t w) {
  esclr(clear);
  const std::string_view title = entry(menu, 0, w);
  eshedr(std::span<const char>(title.data(), title.size()));
}

}  // namespace

std::string text_array(int32_t width, std::initializer_list<std::string_view> entries) {
  std::string s;
  if (width <= 0) return s;
  for (std::string_view e : entries) s += fit(e, static_cast<size_t>(width));
  return s;
}

void esclr(int32_t flag) {
  if (flag == 1) con::write_line("\f");
}

void eshedr(std::span<const char> title) {
  const std::string_view text = kit_lines::significant(std::string_view(title.data(), title.size()));
  if (text.empty()) return;
  con::write_line("");
  for (size_t at = 0; at < text.size(); at += 70) con::write_line(text.substr(at, 70));
  con::write_line("");
}

void es(int32_t n, std::span<const char> menu, int32_t default_item, int32_t clear, int32_t& choice,
        int32_t w) {
  title_block(menu, clear, w);
  for (int32_t k = 1; k <= n; ++k) {
    const std::string_view item = entry(menu, k, w);
    con::write_formatted("(I3,A2,A)", {k, marker(k, default_item), item.substr(0, 50)});
    continuation("(5X,A)", item, 50, 50);
  }
  con::write_line("");
  ask_selection(n, default_item, choice);
}

void esdc(int32_t n, std::span<const char> menu, std::span<const char> status, int32_t default_item,
          int32_t clear, int32_t& choice, int32_t w, int32_t s) {
  title_block(menu, clear, w);
  kit_lines::status_heading();
  con::write_line("");
  for (int32_t k = 1; k <= n; ++k) {
    const std::string_view item = entry(menu, k, w);
    const std::string text = fit(item, 50);
    if (k < n) {
      con::write_formatted("(1X,I2,A2,A,1X,A)", {k, marker(k, default_item), text, column(status, k, s)});
    } else {
      con::write_formatted("(1X,I2,A2,A)", {k, marker(k, default_item), text});
    }
    continuation("(5X,A)", item, 50, 50);
  }
  con::write_line("");
  ask_selection(n, default_item, choice);
}

void esdi(int32_t n, std::span<const char> menu, std::span<const int32_t> values, int32_t default_item,
          int32_t clear, int32_t& choice, int32_t w) {
  title_block(menu, clear, w);
  kit_lines::status_heading();
  for (int32_t k = 1; k <= n; ++k) {
    const std::string_view item = entry(menu, k, w);
    const std::string text = fit(item, 50);
    if (k < n) {
      const int32_t value = static_cast<size_t>(k) <= values.size() ? values[static_cast<size_t>(k) - 1] : 0;
      con::write_formatted("(I3,A2,A,1X,I5)", {k, marker(k, default_item), text, value});
    } else {
      con::write_formatted("(I3,A2,A)", {k, marker(k, default_item), text});
    }
    continuation("(5X,A)", item, 50, 50);
  }
  con::write_line("");
  ask_selection(n, default_item, choice);
}

void esmdc(int32_t n, std::span<const char> menu, std::span<const char> c1, std::span<const char> c2,
           std::span<const char> c3, std::span<const char> c4, int32_t mode, int32_t clear,
           int32_t& choice, int32_t w, int32_t w1, int32_t w2, int32_t w3, int32_t w4) {
  const FourColumns columns{c1, c2, c3, c4, w1, w2, w3, w4};
  title_block(menu, clear, w);
  kit_lines::status_heading();
  con::write_line("");
  for (int32_t k = 1; k <= n; ++k) {
    const std::string_view item = entry(menu, k, w);
    const std::string text = four_column_text(item, w);
    if (mode == 1 && k == n) {
      con::write_formatted("(1X,I2,A2,A)", {k, ". ", text});
    } else {
      four_column_row("(1X,I2,A2,A,1X,A,1X,A,1X,A,1X,A)", k, text, columns);
    }
    if (w >= 33) continuation("(5X,A)", item, 33, 33);
  }
  con::write_line("");
  ask_page(n, 0, mode != 1, choice);
}

void esmdc1(int32_t n, std::span<const char> menu, std::span<const char> c1, std::span<const char> c2,
            std::span<const char> c3, std::span<const char> c4, int32_t paging, int32_t clear,
            int32_t& choice, int32_t w, int32_t w1, int32_t w2, int32_t w3, int32_t w4) {
  const FourColumns columns{c1, c2, c3, c4, w1, w2, w3, w4};
  title_block(menu, clear, w);
  con::write_line("");
  int32_t default_item = 0;
  for (int32_t k = 1; k <= n; ++k) {
    const std::string_view item = entry(menu, k, w);
    const std::string text = four_column_text(item, w);
    if (k == n && paging != 0) {
      con::write_formatted("(1X,I2,A2,A24)", {k, ". ", text});
    } else if (k == n - 1 && paging == 2) {
      con::write_formatted("(1X,I2,A2,A13)", {k, ". ", "PREVIOUS MENU"});
    } else if (k == n - 1 && paging == 4) {
      con::write_formatted("(1X,I2,A2,A13)", {k, ".>", "PREVIOUS MENU"});
      default_item = k;
    } else if ((k == n - 2 && paging == 2) || (k == n - 1 && paging == 3)) {
      con::write_formatted("(1X,I2,A2,A9)", {k, ".>", "NEXT MENU"});
      default_item = k;
    } else {
      four_column_row("(1X,I2,A2,A24,1X,A,1X,A,1X,A,1X,A)", k, text, columns);
    }
    if (w >= 33) continuation("(5X,A)", item, 33, 33);
  }
  con::write_line("");
  ask_page(n, default_item, paging == 0, choice);
}

void xintl(int32_t choice, int32_t& logical) {
  if (choice == 1) logical = 1;
  else if (choice == 2) logical = 0;
}

void xlint(int32_t logical, int32_t& choice) {
  if (logical == 1) choice = 1;
  else if (logical == 0) choice = 2;
}
