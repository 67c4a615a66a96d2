// File-channel layer: the file and name routines over the operating-system layer.
#include <cctype>
#include <cstring>

#include "syss/cfix/fcb.h"
#include "syss/cfix/fm.h"

namespace {

// Checks the arguments of file and name requests and hands them to the operating-system layer,
// whose result comes back in the status argument. Routines that reach that layer first make sure
// the channel layer is started, then refuse a bad length before the characters are viewed, and
// pass the type on reduced by t1000. The last three routines translate between type numbers,
// four-character tags and classes from the type table alone and need no start.
bool ok_length(const cmsg& s) { return s.length >= 0 && s.length <= L_SPEC; }

// The layer starts on first use of a name routine too: the logical directories and the
// options must be known before a name is resolved.
void ensure_started() {
  if (!(cfiCom.flags & CFI_STARTED)) {
    int32_t st = 0;
    fm1905(2, 0, st);
  }
}

// Keeps the last three decimal digits of a type: 2004 becomes 4. The sign survives, so -1004
// becomes -4.
int32_t t1000(int32_t type) { return type % 1000; }

}  // namespace

// A missing file is an answer here, not an error: 0 means the file exists, 1 that it does not.
// Other failures of udCheck pass through unchanged.
void fm1500(const cmsg& name, const int32_t& type, int32_t& status) {
  ensure_started();
  if (!ok_length(name)) {
    status = CFI_FILESPEC_OUT_OF_RANGE;
    return;
  }
  status = udCheck(name.view(), t1000(type));
  if (status == CFI_FILE_NOT_FOUND) status = 1;
}

// udDelete tries the name under the given type first, then under type 0. A directory goes through
// rmdir, so it must be empty.
void fm1510(const cmsg& name, const int32_t& type, int32_t& status) {
  ensure_started();
  status = ok_length(name) ? udDelete(name.view(), t1000(type)) : CFI_FILESPEC_OUT_OF_RANGE;
}

void fm1511(const cmsg&, const int32_t&, int32_t& status) { status = 0; }

// The new name may carry its own directory, but all of it must fit in 30 characters; without one
// the file stays in its old directory. An existing file of the new name is not replaced.
void fm1520(const cmsg& name, const int32_t& type, const cmsg& new_name, int32_t& status) {
  ensure_started();
  if (!ok_length(name)) {
    status = CFI_FILESPEC_OUT_OF_RANGE;
    return;
  }
  if (new_name.length < 0 || new_name.length > 30) {
    status = CFI_FILENAME_OUT_OF_RANGE;
    return;
  }
  status = udRename(name.view(), t1000(type), new_name.view());
}

void fm1530(const cmsg& directory, const int32_t&, int32_t& status) {
  ensure_started();
  status = ok_length(directory) ? udCreDir(directory.view()) : CFI_FILESPEC_OUT_OF_RANGE;
}

void fm1540(const cmsg&, const int32_t&, const int32_t&, int32_t& status) {
  status = CFI_INVALID_REQUEST;
}
void fm1541(const cmsg&, const int32_t&, const int32_t&, int32_t& status) {
  status = CFI_INVALID_REQUEST;
}

// Only logical directories 1 to 3 can be asked for here, although the layer below holds five.
void fm1600(const int32_t& number, cmsg& directory, int32_t& status) {
  ensure_started();
  status = number >= 1 && number <= 3 ? udGetDef(number, directory) : CFI_BAD_PARAMETER;
}

void fm1610(const int32_t& number, const cmsg& directory, int32_t& status) {
  ensure_started();
  status = ok_length(directory) ? udSetDef(number, directory.view()) : CFI_FILESPEC_OUT_OF_RANGE;
}

void fm1800(const cmsg& name, const int32_t& type, int32_t& status) {
  ensure_started();
  status = ok_length(name) ? udValid(name.view(), t1000(type), 0) : CFI_FILESPEC_OUT_OF_RANGE;
}
void fm1801(const cmsg& name, const int32_t& type, int32_t& status) {
  ensure_started();
  status = ok_length(name) ? udValid(name.view(), t1000(type), 1) : CFI_FILESPEC_OUT_OF_RANGE;
}
void fm1802(const cmsg& name, const int32_t& type, int32_t& status) {
  ensure_started();
  status = ok_length(name) ? udValid(name.view(), t1000(type), 2) : CFI_FILESPEC_OUT_OF_RANGE;
}

// udGetType looks the file up, so it must exist; a directory gives 100.
void fm1810(const cmsg& name, const int32_t& type, int32_t& type_out, int32_t& status) {
  ensure_started();
  if (!ok_length(name)) {
    status = CFI_FILESPEC_OUT_OF_RANGE;
    return;
  }
  int32_t t = udGetType(name.view(), t1000(type));
  // Type and error share one return value: negative is a status, and type_out is then left
  // untouched.
  if (t < 0) {
    status = t;
    return;
  }
  type_out = t;
  status = 0;
}

void fm1811(cmsg& name, int32_t& status) {
  ensure_started();
  status = udUnique(name);
}

void fm1820(const cmsg& name, const int32_t& type, cmsg& spec, int32_t& status) {
  ensure_started();
  status = ok_length(name) ? udExpand(name.view(), t1000(type), spec) : CFI_FILESPEC_OUT_OF_RANGE;
}

// As fm1820, but a positive result counts as plain success, leaving 0 or a negative status.
void fm1821(const cmsg& name, const int32_t& type, cmsg& spec, int32_t& status) {
  fm1820(name, type, spec, status);
  if (status > 0) status = 0;
}

void fm1830(const cmsg& name, const int32_t& type, cmsg& result, int32_t& status) {
  ensure_started();
  status = ok_length(name) ? udExten(name.view(), t1000(type), result) : CFI_FILESPEC_OUT_OF_RANGE;
}

void fm1831(const cmsg& name, const int32_t& type, cmsg& result, int32_t& status) {
  ensure_started();
  status = ok_length(name) ? udNoexten(name.view(), t1000(type), result) : CFI_FILESPEC_OUT_OF_RANGE;
}

void fm1840(const cmsg& logical_name, const int32_t& type, cmsg& result, int32_t& status) {
  ensure_started();
  if (logical_name.length < 0 || logical_name.length > 30) {
    status = CFI_FILESPEC_OUT_OF_RANGE;
    return;
  }
  status = udGlobl(logical_name.view(), t1000(type), result);
}

void fm1850(const cmsg& name, const int32_t& type, cmsg& result, int32_t& status) {
  ensure_started();
  status = ok_length(name) ? udSimple(name.view(), t1000(type), result) : CFI_FILESPEC_OUT_OF_RANGE;
}

// Both lengths are checked before they are added, so the sum cannot overflow. The 1 stands for the
// separator: 102 + 1 + 29 = 132 passes, one character more is refused.
void fm1860(const cmsg& directory, const int32_t& type, const cmsg& name, cmsg& result,
            int32_t& status) {
  ensure_started();
  if (!ok_length(directory)) {
    status = CFI_FILESPEC_OUT_OF_RANGE;
    return;
  }
  if (name.length < 0 || name.length > 30) {
    status = CFI_FILENAME_OUT_OF_RANGE;
    return;
  }
  // A result longer than 132 characters is refused as too long a specification.
  if (directory.length + 1 + name.length > L_SPEC) {
    status = CFI_FILESPEC_OUT_OF_RANGE;
    return;
  }
  status = udMerge(directory.view(), t1000(type), name.view(), result);
}

void fm1861(const cmsg& name, const int32_t& type, cmsg& directory, cmsg& file,
            int32_t& status) {
  ensure_started();
  status = ok_length(name) ? udSplit(name.view(), t1000(type), directory, file)
                           : CFI_FILESPEC_OUT_OF_RANGE;
}

// The tag is exactly four bytes with no terminating NUL.
void fm1870(const int32_t& type, char tag[4]) {
  if (type < 0 || type >= CFI_FILE_TYPES) {
    std::memcpy(tag, "????", 4);
    return;
  }
  if (type == 0) {
    std::memcpy(tag, "    ", 4);
    return;
  }
  const FmtRow& r = cfi_type_row(type);
  // Types of class 1 share the tag of type 4, so fm1871 cannot give back which of them it was.
  const FmtRow& use = r.klass == 1 ? cfi_type_row(4) : r;
  if (std::memcmp(use.tag, "    ", 4) == 0)
    std::memcpy(tag, "VN  ", 4);
  else
    std::memcpy(tag, use.tag, 4);
}

// Letter case is ignored. Type 0 is the answer for a tag that is neither known nor a number from 0
// to 128.
void fm1871(const char tag[4], int32_t& type) {
  char up[4];
  for (int i = 0; i < 4; ++i) up[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(tag[i])));
  // The lowest type wins where rows share a tag. A blank tag must not match, since rows without a
  // tag hold blanks too.
  for (int32_t t = 0; t < CFI_FILE_TYPES; ++t)
    if (std::memcmp(cfi_type_row(t).tag, up, 4) == 0 && std::memcmp(up, "    ", 4) != 0) {
      type = t;
      return;
    }
  // Not a known tag, so it is read as a decimal number with blanks skipped: " 12 " gives 12, while
  // "12A " and "129 " end as 0.
  int32_t n = 0;
  bool digits = false;
  for (int i = 0; i < 4; ++i) {
    if (tag[i] == ' ') continue;
    if (tag[i] < '0' || tag[i] > '9') {
      digits = false;
      n = -1;
      break;
    }
    digits = true;
    n = n * 10 + (tag[i] - '0');
  }
  type = digits && n >= 0 && n <= 128 ? n : 0;
}

// Classes are reported one higher than the table holds them, which leaves 0 for a type out of
// range.
void fm1872(const int32_t& type, int32_t& klass) {
  klass = type >= 0 && type < CFI_FILE_TYPES ? cfi_type_row(type).klass + 1 : 0;
}
