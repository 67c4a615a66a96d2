#include "syss/console/console.h"

#include <cstdio>
#include <vector>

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

bool read_text(std::string& out, int n) {
  if (n < 1) n = 1;
  out.assign(static_cast<size_t>(n), ' ');
  std::fflush(stdout);
  char format[32];
  std::snprintf(format, sizeof format, "(A%d)", n);
  cilist c = make_cilist(kStdin, format);
  if (s_rsfe(&c) != 0) return false;
  ftnint one = 1;
  integer rc = do_fio(&one, out.data(), static_cast<ftnlen>(n));
  integer rc2 = e_rsfe();
  if (rc != 0 || rc2 != 0) {
    out.assign(static_cast<size_t>(n), ' ');
    return false;
  }
  return true;
}

namespace {
// Reads one record as text, then converts it with an internal formatted read, so that a
// record that is not a number is told apart from the end of input.
int read_number(const char* format, char* dest, ftnlen size, int width) {
  std::string rec;
  if (!read_text(rec, width)) return -1;
  icilist c{};
  c.icierr = 1;
  c.iciend = 1;
  c.iciunit = rec.data();
  c.icifmt = const_cast<char*>(format);
  c.icirlen = static_cast<ftnint>(rec.size());
  c.icirnum = 1;
  if (s_rsfi(&c) != 0) return 1;
  ftnint one = 1;
  integer rc = do_fio(&one, dest, size);
  integer rc2 = e_rsfi();
  return (rc != 0 || rc2 != 0) ? 1 : 0;
}
}  // namespace

int read_int(int32_t& value, int width) {
  char format[32];
  std::snprintf(format, sizeof format, "(BN,I%d)", width);
  integer v = 0;
  int rc = read_number(format, reinterpret_cast<char*>(&v), sizeof v, width);
  if (rc == 0) value = v;
  return rc;
}

int read_real(double& value, int width) {
  char format[32];
  std::snprintf(format, sizeof format, "(BN,F%d.0)", width);
  doublereal v = 0;
  int rc = read_number(format, reinterpret_cast<char*>(&v), sizeof v, width);
  if (rc == 0) value = v;
  return rc;
}

int read_list_int(int32_t& value) {
  std::fflush(stdout);
  cilist c = make_cilist(kStdin, nullptr);
  int rc = s_rsle(&c);
  if (rc != 0) return rc < 0 ? -1 : 1;
  integer v = 0;
  ftnint one = 1;
  rc = do_lio(const_cast<ftnint*>(&kTyLong), &one, reinterpret_cast<char*>(&v), sizeof v);
  int rc2 = e_rsle();
  if (rc < 0 || rc2 < 0) return -1;
  if (rc != 0 || rc2 != 0) return 1;
  value = v;
  return 0;
}

void flush() {
  std::fflush(stdout);
  std::fflush(stderr);
}

}  // namespace con
