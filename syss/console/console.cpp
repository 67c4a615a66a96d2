#include "syss/console/console.h"

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <type_traits>

#include "syss/shar/start.h"

extern "C" {
#include <f2c.h>
// The run time's I/O entries (declared here because f2c.h leaves them out).
integer s_wsle(cilist*);
integer e_wsle(void);
integer do_lio(ftnint* type, ftnint* number, char* ptr, ftnlen len);
integer s_wsfe(cilist*);
integer e_wsfe(void);
integer do_fio(ftnint* number, char* ptr, ftnlen len);
integer s_rsfe(cilist*);
integer e_rsfe(void);
integer s_rsle(cilist*);
integer e_rsle(void);
integer s_rsfi(icilist*);
integer e_rsfi(void);
}

namespace con {
namespace {

// Type codes of list-directed items in the run time.
constexpr ftnint kTyLong = 3;
constexpr ftnint kTyDReal = 5;
constexpr ftnint kTyLogical = 8;
constexpr ftnint kTyChar = 9;

cilist make_cilist(int unit, const char* format) {
  cilist c{};
  c.cierr = 1;  // errors and end of file come back as a status, never abort
  c.ciend = 1;
  c.ciunit = unit;
  c.cifmt = const_cast<char*>(format);
  c.cirec = 0;
  return c;
}

void put_list_item(const Item& it) {
  ftnint one = 1;
  switch (it.kind) {
    case Item::Int: {
      integer v = it.i;
      do_lio(const_cast<ftnint*>(&kTyLong), &one, reinterpret_cast<char*>(&v), sizeof v);
      break;
    }
    case Item::Real: {
      doublereal v = it.r;
      do_lio(const_cast<ftnint*>(&kTyDReal), &one, reinterpret_cast<char*>(&v), sizeof v);
      break;
    }
    case Item::Logical: {
      logical v = it.i;
      do_lio(const_cast<ftnint*>(&kTyLogical), &one, reinterpret_cast<char*>(&v), sizeof v);
      break;
    }
    case Item::Text:
      do_lio(const_cast<ftnint*>(&kTyChar), &one, const_cast<char*>(it.s.data()),
             static_cast<ftnlen>(it.s.size()));
      break;
  }
}

void flush_unit(int unit) { std::fflush(unit == kStderr ? stderr : stdout); }

}  // namespace

void write_list(std::initializer_list<Item> items, int unit) {
  cilist c = make_cilist(unit, nullptr);
  if (s_wsle(&c) != 0) return;
  for (const Item& it : items) put_list_item(it);
  e_wsle();
  flush_unit(unit);
}

void write_line(std::string_view text, int unit) { write_list({Item(text)}, unit); }

bool write_formatted(const char* format, std::initializer_list<Item> items, int unit) {
  cilist c = make_cilist(unit, format);
  if (s_wsfe(&c) != 0) return false;
  bool ok = true;
  ftnint one = 1;
  for (const Item& it : items) {
    integer rc = 0;
    switch (it.kind) {
      case Item::Int:
      case Item::Logical: {
        integer v = it.i;
        rc = do_fio(&one, reinterpret_cast<char*>(&v), sizeof v);
        break;
      }
      case Item::Real: {
        doublereal v = it.r;
        rc = do_fio(&one, reinterpret_cast<char*>(&v), sizeof v);
        break;
      }
      case Item::Text:
        rc = do_fio(&one, const_cast<char*>(it.s.data()), static_cast<ftnlen>(it.s.size()));
        break;
    }
    if (rc != 0) { ok = false; break; }
  }
  if (e_wsfe() != 0) ok = false;
  flush_unit(unit);
  return ok;
}

void write_text(std::string_view text, int unit) { write_formatted("(A)", {Item(text)}, unit); }

namespace {

// Answers are read as whole records of at most this many characters (the rest of a longer
// record is skipped by the run time).
constexpr int kRecordLength = 4096;

int g_reads_at_end = 0;

// The run time converts numbers with the floating-point exceptions held: an answer such as
// 1e400 overflows in the conversion and is then refused by its value instead of trapping.
class HeldExceptions {
 public:
  HeldExceptions() { std::feholdexcept(&env_); }
  ~HeldExceptions() {
    std::feclearexcept(FE_ALL_EXCEPT);
    std::fesetenv(&env_);
  }
  HeldExceptions(const HeldExceptions&) = delete;
  HeldExceptions& operator=(const HeldExceptions&) = delete;

 private:
  std::fenv_t env_;
};

// Every read that meets the end of input is counted; past the cap the run ends.
Answer at_end() {
  if (++g_reads_at_end > kReadsAtEndOfInput) end_run_at_end_of_input();
  return Answer::End;
}

// The outcome of a read from the run time's status: 0 read, below 0 the end of the file (the
// run time gives the same for a read that fails in the operating system), above 0 an error.
Answer outcome(integer rc) {
  if (rc == 0) return Answer::Read;
  if (rc < 0) return at_end();
  return Answer::Unreadable;
}

template <class T>
Answer read_with_format(const char* format, int width, T& value) {
  char record[kRecordLength];
  Answer a = read_record(std::span<char>(record, sizeof record));
  if (a != Answer::Read) return a;
  if (width < 0) width = 0;
  for (int k = width; k < kRecordLength; ++k)
    if (record[k] != ' ') return Answer::TooLong;
  icilist c{};
  c.icierr = 1;
  c.iciend = 1;
  c.iciunit = record;
  c.icifmt = const_cast<char*>(format);
  c.icirlen = kRecordLength;
  c.icirnum = 1;
  T v{};
  ftnint one = 1;
  integer rc = 0;
  {
    HeldExceptions held;
    rc = s_rsfi(&c);
    if (rc == 0) rc = do_fio(&one, reinterpret_cast<char*>(&v), sizeof v);
    if (rc == 0) rc = e_rsfi();
  }
  if (rc != 0) return Answer::Unreadable;
  if constexpr (std::is_floating_point_v<T>) {
    if (!std::isfinite(v)) return Answer::OutOfRange;
  }
  value = v;
  return Answer::Read;
}

int status_of(Answer a) {
  if (a == Answer::Read) return 0;
  return a == Answer::End ? -1 : 1;
}

}  // namespace

Answer read_record(std::span<char> field) {
  std::fflush(stdout);
  cilist c = make_cilist(kStdin, "(A)");
  ftnint one = 1;
  integer rc = s_rsfe(&c);
  if (rc == 0) rc = do_fio(&one, field.data(), static_cast<ftnlen>(field.size()));
  if (rc == 0) rc = e_rsfe();
  return outcome(rc);
}

Answer read_formatted(const char* format, int width, int32_t& value) {
  integer v = value;
  Answer a = read_with_format(format, width, v);
  if (a == Answer::Read) value = v;
  return a;
}

Answer read_formatted(const char* format, int width, double& value) {
  doublereal v = value;
  Answer a = read_with_format(format, width, v);
  if (a == Answer::Read) value = v;
  return a;
}

Answer read_list(int32_t& value) {
  std::fflush(stdout);
  cilist c = make_cilist(kStdin, nullptr);
  // Read as a real, so that a number beyond 32 bits is seen (the run time would store it
  // cut); a null value leaves the start value.
  doublereal v = value;
  ftnint one = 1;
  integer rc = 0;
  {
    HeldExceptions held;
    rc = s_rsle(&c);
    if (rc == 0) rc = do_lio(const_cast<ftnint*>(&kTyDReal), &one, reinterpret_cast<char*>(&v), sizeof v);
    if (rc == 0) rc = e_rsle();
  }
  Answer a = outcome(rc);
  if (a != Answer::Read) return a;
  if (!std::isfinite(v) || v != std::trunc(v)) return Answer::Unreadable;
  if (v < -2147483648.0 || v > 2147483647.0) return Answer::OutOfRange;
  value = static_cast<int32_t>(v);
  return Answer::Read;
}

void end_run_at_end_of_input() {
  write_line("END OF INPUT: RUN TERMINATED");
  SYS_end_run();
}

bool read_text(std::string& out, int n) {
  if (n < 1) n = 1;
  out.assign(static_cast<size_t>(n), ' ');
  if (read_record(std::span<char>(out.data(), out.size())) == Answer::Read) return true;
  out.assign(static_cast<size_t>(n), ' ');
  return false;
}

int read_int(int32_t& value, int width) {
  char format[32];
  std::snprintf(format, sizeof format, "(BN,I%d)", width);
  return status_of(read_formatted(format, width, value));
}

int read_real(double& value, int width) {
  char format[32];
  std::snprintf(format, sizeof format, "(BN,F%d.0)", width);
  return status_of(read_formatted(format, width, value));
}

int read_list_int(int32_t& value) { return status_of(read_list(value)); }

void flush() {
  std::fflush(stdout);
  std::fflush(stderr);
}

}  // namespace con
