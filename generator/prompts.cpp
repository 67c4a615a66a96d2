// The value prompts (texts, integers, reals, the VALID / NOT VALID question) and the status
// texts that show an item's value in a status column.
#include <algorithm>
#include <string>

#include "generator/kit_lines.h"
#include "generator/menu_kit.h"
#include "include/machine_data.h"
#include "syss/console/console.h"
#include "syss/vn02/number_fields.h"

using kit_lines::continuation;

namespace {

constexpr const char* kTextPrompt = "ENTER CHARACTER VALUE: ";
constexpr const char* kNumberPrompt = "ENTER NUMERIC VALUE: ";
constexpr const char* kValuePrompt = "ENTER VALUE: ";
constexpr const char* kRealFormat = "(F14.0)";
constexpr int kRealWidth = 14;
constexpr const char* kIntegerFormat = "(I6)";
constexpr int kIntegerWidth = 6;

std::string_view view(std::span<const char> text) { return std::string_view(text.data(), text.size()); }

// The heading of a prompt block: an empty line and "CURRENT STATUS".
void heading() {
  con::write_line("");
  kit_lines::status_heading();
}

// The message and the current value of evdcb, evrdc, evidc and evdr: the message's first 50
// characters and the current value on one line of the format, the rest of the message in
// pieces of 50; then an empty line.
void message_block(std::span<const char> message, const con::Item& value, const char* format) {
  heading();
  const std::string_view m = view(message);
  con::write_formatted(format, {m.substr(0, 50), value});
  continuation("(5X,A)", m, 50, 50);
  con::write_line("");
}

void text_value_block(std::span<const char> message, std::string_view current) {
  message_block(message, con::Item(current), "(5X,A,1X,A)");
}

// Asks a text until an answer is accepted; at the end of input the answer keeps what it
// held.
void ask_text(std::span<char> answer, bool blank_allowed) {
  const std::string kept(answer.data(), answer.size());
  std::fill(answer.begin(), answer.end(), ' ');
  for (;;) {
    con::write_line(kTextPrompt);
    const con::Answer a = con::read_record(answer);
    if (a == con::Answer::End) {
      std::copy(kept.begin(), kept.end(), answer.begin());
      return;
    }
    if (a != con::Answer::Read) {
      kit_lines::reject_text();
    } else if (!blank_allowed && !answer.empty() && answer[0] == ' ') {
      kit_lines::reject_leading_blank();
    } else {
      return;
    }
  }
}

// Asks a number with a fixed-field format until one is read; at the end of input the answer
// keeps its value.
template <class T>
void ask_number(const char* prompt, const char* format, int width, T& answer, bool whole) {
  for (;;) {
    con::write_line(prompt);
    const con::Answer a = con::read_formatted(format, width, answer);
    if (a == con::Answer::Read || a == con::Answer::End) return;
    kit_lines::reject_number(a, width, whole);
  }
}

void fixed_text(std::string_view text, std::span<char> field) {
  const std::string s = kit_lines::fit(text, field.size());
  std::copy(s.begin(), s.end(), field.begin());
}

// The VALID / NOT VALID menu of ut200 and ut210, titled with the prompt, NOT VALID the
// default when the item is not valid now; true for VALID (any choice but NOT VALID).
bool valid_chosen(std::span<const char> prompt, bool not_valid_now) {
  const std::string menu = text_array(50, {view(prompt), "VALID", "NOT VALID"});
  int32_t choice = 0;
  es(2, menu, not_valid_now ? 2 : 1, 0, choice, 50);
  return choice != 2;
}

bool code_valid(int32_t k) { return k >= 1 && k <= 600 && I(kCodeValid + k) == 1; }

}  // namespace

void evdc(std::span<const char> message, std::span<const char> current, std::span<char> answer) {
  heading();
  const std::string_view m = kit_lines::trim_blanks(view(message));
  const std::string_view c = kit_lines::trim_blanks(view(current)).substr(0, 76);
  con::write_formatted("(T6,A,T57,A)", {m.substr(0, 50), c});
  continuation("(T6,A)", m, 50, 50);
  con::write_line("");
  ask_text(answer, false);
}

void evdcb(std::span<const char> message, std::span<const char> current, std::span<char> answer) {
  text_value_block(message, view(current));
  ask_text(answer, true);
}

void evdi(std::span<const char> message, int32_t current, int32_t& answer) {
  message_block(message, con::Item(current), "(5X,A,1X,I5)");
  for (;;) {
    con::write_line(kNumberPrompt);
    const con::Answer a = con::read_list(answer);
    if (a == con::Answer::Read || a == con::Answer::End) return;
    kit_lines::reject_number(a, 0, true);
  }
}

void evdr(std::span<const char> message, double current, int32_t decimals, double& answer) {
  char text[24];
  xrealc(current, decimals, std::span<char>(text, sizeof text));
  evrdc(message, std::span<const char>(text, sizeof text), answer);
}

void evrdc(std::span<const char> message, std::span<const char> status, double& answer) {
  text_value_block(message, view(status));
  ask_number(kNumberPrompt, kRealFormat, kRealWidth, answer, false);
}

void evidc(std::span<const char> message, std::span<const char> status, int32_t& answer) {
  text_value_block(message, view(status));
  ask_number(kValuePrompt, kIntegerFormat, kIntegerWidth, answer, true);
}

void ut200(double& item, std::span<const char> prompt, std::span<const char> status) {
  if (valid_chosen(prompt, item == -1.0)) {
    evrdc(prompt, status, item);
  } else {
    item = -1.0;
  }
}

void ut210(int32_t& item, std::span<const char> prompt, std::span<const char> status) {
  if (valid_chosen(prompt, item == -1)) {
    evidc(prompt, status, item);
  } else {
    item = -1;
  }
}

void ut100(double value, std::span<char> text) {
  if (value < 0.0) {
    fixed_text("NOT VALID", text);
  } else {
    xrealc(value, 0, text);
  }
}

void ut110(int32_t value, std::span<char> text) {
  if (value < 0) {
    fixed_text("NOT VALID", text);
  } else {
    xintc(value, text);
  }
}

void ut300(int32_t state, double value, std::span<char> text) {
  if (state == 1) ut100(value, text);
  else if (state == 2) fixed_text("NOT VALID", text);
  else if (state == 3) fixed_text("IGNORE", text);
}

void ut480(int32_t state, int32_t k, std::span<char, 24> text) {
  if (state == 1) ut490(k, text);
  else if (state == 2) fixed_text("NOT VALID", text);
  else if (state == 3) fixed_text("IGNORE", text);
}

void ut490(int32_t k, std::span<char> text) {
  fixed_text(code_valid(k) ? C_view(kCodeText + k) : std::string_view("NOT VALID"), text);
}
