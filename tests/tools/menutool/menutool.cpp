// Test driver of the console menu kit: each sub-command builds one menu or prompt from its
// arguments, runs it on standard input, and prints what the caller gets back.
//
// Texts are given as they stand (their length is their width); the two characters \0 in a
// text stand for a NUL character. Menu items are TEXT, or TEXT|COLUMN|... where a menu has
// columns. After a kit call the driver prints " CHOICE n", " ANSWER [text]", " ANSWER n" or
// " ITEM n". Commands separated by a lone + run one after the other in one process.
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "generator/menu_kit.h"
#include "syss/console/console.h"
#include "tests/tools/kit/driver_kit.h"

namespace {

using Args = std::vector<std::string>;

// A sub-command: its usage line, and the run, which gives false when its arguments do not
// read. answered tells the caller's loop of "again" whether the kit gave an answer (a
// choice other than 0, a text that is not blank).
struct Command {
  const char* usage;
  bool (*run)(const Args& args, bool& answered);
};

std::string text(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == '0') {
      out += '\0';
      ++i;
    } else {
      out += s[i];
    }
  }
  return out;
}

std::vector<std::string> fields(const std::string& item) {
  std::vector<std::string> out;
  size_t at = 0;
  for (;;) {
    const size_t bar = item.find('|', at);
    out.push_back(text(item.substr(at, bar == std::string::npos ? std::string::npos : bar - at)));
    if (bar == std::string::npos) return out;
    at = bar + 1;
  }
}

bool ints(const Args& args, size_t count, std::vector<int>& out) {
  out.assign(count, 0);
  if (args.size() < count) return false;
  for (size_t i = 0; i < count; ++i)
    if (!kit::parse_int(args[i], out[i])) return false;
  return true;
}

std::span<const char> span_of(const std::string& s) { return std::span<const char>(s.data(), s.size()); }

void print_choice(int32_t choice, bool& answered) {
  con::write_line("CHOICE " + std::to_string(choice));
  answered = choice != 0;
}

// The menu literal of a title and items (the first field of each) of width w, and the
// further fields of the items as column arrays of the given widths.
struct Menu {
  int32_t n = 0;
  std::string literal;
  std::vector<std::string> columns;
};

Menu build_menu(int w, const std::string& title, const Args& items, size_t from, const std::vector<int>& widths) {
  Menu m;
  std::vector<std::string> entries{text(title)};
  m.columns.assign(widths.size(), "");
  for (size_t i = from; i < items.size(); ++i) {
    std::vector<std::string> f = fields(items[i]);
    entries.push_back(f[0]);
    for (size_t c = 0; c < widths.size(); ++c)
      m.columns[c] += text_array(widths[c], {c + 1 < f.size() ? std::string_view(f[c + 1]) : std::string_view()});
    ++m.n;
  }
  for (const std::string& e : entries) m.literal += text_array(w, {e});
  return m;
}

// es W DEFAULT CLEAR TITLE ITEM...
bool run_es(const Args& a, bool& answered) {
  std::vector<int> v;
  if (!ints(a, 3, v) || a.size() < 4) return false;
  Menu m = build_menu(v[0], a[3], a, 4, {});
  int32_t choice = -1;
  es(m.n, span_of(m.literal), v[1], v[2], choice, v[0]);
  print_choice(choice, answered);
  return true;
}

// esdc W S DEFAULT CLEAR TITLE ITEM|STATUS...
bool run_esdc(const Args& a, bool& answered) {
  std::vector<int> v;
  if (!ints(a, 4, v) || a.size() < 5) return false;
  Menu m = build_menu(v[0], a[4], a, 5, {v[1]});
  int32_t choice = -1;
  esdc(m.n, span_of(m.literal), span_of(m.columns[0]), v[2], v[3], choice, v[0], v[1]);
  print_choice(choice, answered);
  return true;
}

// esdi W DEFAULT CLEAR TITLE ITEM|VALUE...
bool run_esdi(const Args& a, bool& answered) {
  std::vector<int> v;
  if (!ints(a, 3, v) || a.size() < 4) return false;
  Menu m = build_menu(v[0], a[3], a, 4, {});
  std::vector<int32_t> values;
  for (size_t i = 4; i < a.size(); ++i) {
    std::vector<std::string> f = fields(a[i]);
    int value = 0;
    if (f.size() > 1 && !kit::parse_int(f[1], value)) return false;
    values.push_back(value);
  }
  int32_t choice = -1;
  esdi(m.n, span_of(m.literal), values, v[1], v[2], choice, v[0]);
  print_choice(choice, answered);
  return true;
}

// esmdc and esmdc1: W MODE CLEAR W1,W2,W3,W4 TITLE ITEM|A|B|C|D...
template <auto Kit>
bool run_four_columns(const Args& a, bool& answered) {
  std::vector<int> v, widths;
  if (!ints(a, 3, v) || a.size() < 5 || !kit::parse_list<int>(a[3], widths, kit::parse_int) || widths.size() != 4)
    return false;
  Menu m = build_menu(v[0], a[4], a, 5, widths);
  int32_t choice = -1;
  Kit(m.n, span_of(m.literal), span_of(m.columns[0]), span_of(m.columns[1]), span_of(m.columns[2]),
      span_of(m.columns[3]), v[1], v[2], choice, v[0], widths[0], widths[1], widths[2], widths[3]);
  print_choice(choice, answered);
  return true;
}

// eshedr TITLE
bool run_eshedr(const Args& a, bool& answered) {
  if (a.size() != 1) return false;
  const std::string title = text(a[0]);
  eshedr(span_of(title));
  answered = true;
  return true;
}

// esclr FLAG
bool run_esclr(const Args& a, bool& answered) {
  std::vector<int> v;
  if (!ints(a, 1, v)) return false;
  esclr(v[0]);
  answered = true;
  return true;
}

// yesno LOGICAL TITLE: the YES/NO menu of a logical item, with its default from xlint and the
// answer stored back by xintl.
bool run_yesno(const Args& a, bool& answered) {
  std::vector<int> v;
  if (!ints(a, 1, v) || a.size() != 2) return false;
  int32_t logical = v[0];
  int32_t choice = 0;
  xlint(logical, choice);
  const std::string menu = text_array(50, {text(a[1]), "YES", "NO"});
  es(2, span_of(menu), choice, 0, choice, 50);
  xintl(choice, logical);
  con::write_line("CHOICE " + std::to_string(choice) + " LOGICAL " + std::to_string(logical));
  answered = true;
  return true;
}

// evdc and evdcb: MESSAGE CURRENT ANSWER (the answer's width and what it holds before)
template <auto Kit>
bool run_text_prompt(const Args& a, bool& answered) {
  if (a.size() != 3) return false;
  const std::string message = text(a[0]), current = text(a[1]);
  std::string answer = text(a[2]);
  Kit(span_of(message), span_of(current), std::span<char>(answer.data(), answer.size()));
  con::write_line("ANSWER [" + answer + "]");
  answered = answer.find_first_not_of(' ') != std::string::npos;
  return true;
}

// evdi MESSAGE CURRENT ANSWER
bool run_evdi(const Args& a, bool& answered) {
  int current = 0, answer = 0;
  if (a.size() != 3 || !kit::parse_int(a[1], current) || !kit::parse_int(a[2], answer)) return false;
  const std::string message = text(a[0]);
  int32_t out = answer;
  evdi(span_of(message), current, out);
  con::write_line("ANSWER " + std::to_string(out));
  answered = true;
  return true;
}

// evdr MESSAGE CURRENT DECIMALS ANSWER
bool run_evdr(const Args& a, bool& answered) {
  double current = 0, answer = 0;
  int decimals = 0;
  if (a.size() != 4 || !kit::parse_real(a[1], current) || !kit::parse_int(a[2], decimals) ||
      !kit::parse_real(a[3], answer))
    return false;
  const std::string message = text(a[0]);
  evdr(span_of(message), current, decimals, answer);
  con::write_line("ANSWER " + kit::real_text_with_point(answer));
  answered = true;
  return true;
}

// The prompts and questions that take a message and a status text for a value, as
// calls of one shape.
void call_evrdc(std::span<const char> message, std::span<const char> status, double& v) { evrdc(message, status, v); }
void call_evidc(std::span<const char> message, std::span<const char> status, int32_t& v) { evidc(message, status, v); }
void call_ut200(std::span<const char> prompt, std::span<const char> status, double& v) { ut200(v, prompt, status); }
void call_ut210(std::span<const char> prompt, std::span<const char> status, int32_t& v) { ut210(v, prompt, status); }

bool read_value(const std::string& s, double& v) { return kit::parse_real(s, v); }
bool read_value(const std::string& s, int32_t& v) { return kit::parse_int(s, v); }
std::string value_text(double v) { return kit::real_text_with_point(v); }
std::string value_text(int32_t v) { return std::to_string(v); }

constexpr char kAnswer[] = "ANSWER";
constexpr char kItem[] = "ITEM";

// evrdc, evidc: MESSAGE STATUS ANSWER; ut200, ut210: PROMPT STATUS ITEM. Prints the value
// after the call.
template <class T, void (*Kit)(std::span<const char>, std::span<const char>, T&), const char* Label>
bool run_status_prompt(const Args& a, bool& answered) {
  T value{};
  if (a.size() != 3 || !read_value(a[2], value)) return false;
  const std::string message = text(a[0]), status = text(a[1]);
  Kit(span_of(message), span_of(status), value);
  con::write_line(std::string(Label) + " " + value_text(value));
  answered = true;
  return true;
}

const std::map<std::string, Command>& commands() {
  static const std::map<std::string, Command> m{
      {"es", {"es W DEFAULT CLEAR TITLE ITEM...", run_es}},
      {"esdc", {"esdc W S DEFAULT CLEAR TITLE ITEM|STATUS...", run_esdc}},
      {"esdi", {"esdi W DEFAULT CLEAR TITLE ITEM|VALUE...", run_esdi}},
      {"esmdc", {"esmdc W MODE CLEAR W1,W2,W3,W4 TITLE ITEM|A|B|C|D...", run_four_columns<esmdc>}},
      {"esmdc1", {"esmdc1 W PAGING CLEAR W1,W2,W3,W4 TITLE ITEM|A|B|C|D...", run_four_columns<esmdc1>}},
      {"eshedr", {"eshedr TITLE", run_eshedr}},
      {"esclr", {"esclr FLAG", run_esclr}},
      {"yesno", {"yesno LOGICAL TITLE", run_yesno}},
      {"evdc", {"evdc MESSAGE CURRENT ANSWER", run_text_prompt<evdc>}},
      {"evdcb", {"evdcb MESSAGE CURRENT ANSWER", run_text_prompt<evdcb>}},
      {"evdi", {"evdi MESSAGE CURRENT ANSWER", run_evdi}},
      {"evdr", {"evdr MESSAGE CURRENT DECIMALS ANSWER", run_evdr}},
      {"evrdc", {"evrdc MESSAGE STATUS ANSWER", run_status_prompt<double, call_evrdc, kAnswer>}},
      {"evidc", {"evidc MESSAGE STATUS ANSWER", run_status_prompt<int32_t, call_evidc, kAnswer>}},
      {"ut200", {"ut200 PROMPT STATUS ITEM", run_status_prompt<double, call_ut200, kItem>}},
      {"ut210", {"ut210 PROMPT STATUS ITEM", run_status_prompt<int32_t, call_ut210, kItem>}},
  };
  return m;
}

int usage() {
  con::write_line("usage: menutool [again] COMMAND ARGUMENT... [+ [again] COMMAND ARGUMENT...]...");
  con::write_line("  + runs the next command after this one; again repeats a command until it gives an answer");
  for (const auto& [name, c] : commands()) con::write_line(std::string("  ") + c.usage);
  return 2;
}

// Runs one command of the command line; 0, or 2 for a command that is not known or whose
// arguments do not read.
int run_one(Args args) {
  const bool again = !args.empty() && args[0] == "again";
  if (again) args.erase(args.begin());
  if (args.empty() || commands().count(args[0]) == 0) return usage();
  const Command& c = commands().at(args[0]);
  const Args rest(args.begin() + 1, args.end());
  bool answered = false;
  do {
    if (!c.run(rest, answered)) {
      con::write_line(std::string("bad arguments: ") + c.usage);
      return 2;
    }
  } while (again && !answered);
  return 0;
}

}  // namespace

// The run time keeps the process arguments here: the driver takes them all as they stand
// (a number such as -1 is an argument, not a switch).
extern "C" {
extern int xargc;
extern char** xargv;
}

extern "C" int MAIN__() {
  Args switches_left_out;
  if (!kit::start(switches_left_out)) return 0;
  const Args args(xargv + 1, xargv + xargc);
  Args one;
  for (size_t i = 0; i <= args.size(); ++i) {
    if (i < args.size() && args[i] != "+") {
      one.push_back(args[i]);
      continue;
    }
    if (const int rc = run_one(one); rc != 0) return kit::finish(rc);
    one.clear();
  }
  return kit::finish(0);
}
