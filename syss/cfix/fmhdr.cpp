// File-channel layer: the product header at the start of binary part files of the CAD
// system: header length, the magic "VNRX", the release, the file's machine format, a
// numeric field, two texts and a date. The fields are held in the byte order of the file's
// machine format, except the release, which is read as stored.
#include <cstring>

#include "syss/cfix/fcb.h"
#include "syss/cfix/fm.h"
#include "syss/mach/mach.h"

namespace {

// The fields lie end to end: a text takes a 2-byte length and 132 characters, so the one at 32
// ends at 166 and the one at 166 ends at 300, where the 4-byte date follows. Changing kTextRoom
// means moving every later offset.
constexpr int32_t kLengthAt = 0, kMagicAt = 2, kReleaseAt = 8, kFormatAt = 28, kNumericAt = 30,
                  kText1At = 32, kText2At = 166, kDateAt = 300;
constexpr int32_t kTextRoom = 132;

// The shifts work on an unsigned value, so a negative short brings no sign bits down: 0x0400
// becomes 0x0004.
int16_t swap16(int16_t v) {
  auto u = static_cast<uint16_t>(v);
  return static_cast<int16_t>(static_cast<uint16_t>((u >> 8) | (u << 8)));
}

// The machine-format table entry of a format code of the header (-1 for none).
int32_t format_row(int32_t code) {
  // Code 0 stands for the local machine, and codes 64 to 79 give the row directly, so 66 and 2
  // both mean row 2.
  switch (code) {
    case 0: return MACH_ask_local_machine();
    case 1: return 9;
    case 2: return 2;
    case 4: return 10;
    case 8: return 4;
    case 16: return 7;
    default: return code >= 64 && code <= 79 ? code - 64 : -1;
  }
}

// The conversion pair is global state that the header routines change. Construct this before
// read_identity runs; the destructor then restores the caller's pair on every return path.
struct SavedConversion {
  int32_t source = MACH__source;
  int32_t dest = MACH__dest;
  ~SavedConversion() { MACH_set_conversion(source, dest); }
};

// Moves the channel's position, which udModPrtHdr and udGetRelNo put back at their end. Any result
// other than 0 counts as a failure for the callers.
int32_t read_at(CfiFcb& f, int32_t at, int32_t count, void* out) {
  int32_t st = fmSeek(f, at);
  if (st == 0) st = fmRead(f, count, static_cast<char*>(out));
  return st;
}

int32_t write_at(CfiFcb& f, int32_t at, int32_t count, const void* data) {
  int32_t st = fmSeek(f, at);
  if (st == 0) st = fmWrite(f, count, static_cast<const char*>(data));
  return st;
}

// Reads the magic, the release and the format of the header; row is the file's entry of
// the machine-format table.
int32_t read_identity(CfiFcb& f, int32_t& release, int32_t& row) {
  // The file must reach the end of the date, 300 + 4 = 304 bytes, so that every field lies inside
  // it.
  if (f.file_size < kDateAt + 4) return CFI_NOT_A_PART_FILE;
  char magic[6];
  if (read_at(f, kMagicAt, 6, magic) != 0 || std::memcmp(magic, "VNRX", 4) != 0) return CFI_NOT_A_PART_FILE;
  int16_t raw = 0;
  if (read_at(f, kFormatAt, 2, &raw) != 0) return CFI_NOT_A_PART_FILE;
  row = format_row(raw);
  // The byte order is not known until the format is, so the code is tried as stored and then
  // swapped. Code 4 written in the opposite order reads as 1024, which has no row; swapped it is 4
  // and gives row 10.
  if (row < 0) row = format_row(swap16(raw));
  if (row < 0) return CFI_ILLEGAL_FORMAT;
  // This file-to-local setting stays in force after the return; to_local and read_text depend on
  // it.
  MACH_set_conversion(row, MACH_ask_local_machine());
  int16_t length = 0;
  if (read_at(f, kLengthAt, 2, &length) != 0) return CFI_NOT_A_PART_FILE;
  length = static_cast<int16_t>(MACH_convert_short(static_cast<uint16_t>(length)));
  if (length <= 268) return CFI_NOT_A_PART_FILE;
  int16_t rel = 0;
  if (read_at(f, kReleaseAt, 2, &rel) != 0) return CFI_NOT_A_PART_FILE;
  int32_t r = static_cast<uint16_t>(rel);
  // With no conversion applied, a release in the opposite byte order shows up in the high byte: 18
  // reads as 0x1200 = 4608, and 4608 / 256 is 18 again. The unsigned cast above keeps large values
  // from turning negative.
  if (r >= 256) r /= 256;
  if (r <= 10) return CFI_PRE_V9_PART_FILE;
  release = r;
  return 0;
}

int16_t to_local(int16_t v) { return static_cast<int16_t>(MACH_convert_short(static_cast<uint16_t>(v))); }

// The output is set only after both reads succeed and the length is within 0 to 132, so a failure
// leaves the caller's text as it was.
int32_t read_text(CfiFcb& f, int32_t at, cmsg& out) {
  int16_t len = 0;
  if (read_at(f, at, 2, &len) != 0) return CFI_OPERATION_FAILED;
  len = to_local(len);
  if (len < 0 || len > kTextRoom) return CFI_OPERATION_FAILED;
  char chars[kTextRoom];
  if (read_at(f, at + 2, kTextRoom, chars) != 0) return CFI_OPERATION_FAILED;
  out.length = len;
  std::memcpy(out.chars, chars, static_cast<size_t>(len));
  return 0;
}

// Writing converts from the local format to the file's.
int32_t write_short(CfiFcb& f, int32_t at, int16_t v, int32_t row) {
  MACH_set_conversion(MACH_ask_local_machine(), row);
  int16_t out = static_cast<int16_t>(MACH_convert_short(static_cast<uint16_t>(v)));
  // The file-to-local direction is put back at once, because later reads in the same transfer
  // expect it.
  MACH_set_conversion(row, MACH_ask_local_machine());
  return write_at(f, at, 2, &out) == 0 ? 0 : CFI_OPERATION_FAILED;
}

int32_t write_text(CfiFcb& f, int32_t at, const cmsg& text, int32_t row) {
  int32_t len = text.length < 0 ? 0 : text.length > kTextRoom ? kTextRoom : text.length;
  if (write_short(f, at, static_cast<int16_t>(len), row) != 0) return CFI_OPERATION_FAILED;
  char chars[kTextRoom];
  // The whole room is written, padded with blanks, so nothing of a longer earlier text remains.
  // Only the length goes through the conversion; the characters are written as given.
  std::memset(chars, ' ', sizeof chars);
  std::memcpy(chars, text.chars, static_cast<size_t>(len));
  return write_at(f, at + 2, kTextRoom, chars) == 0 ? 0 : CFI_OPERATION_FAILED;
}

bool part_file_type(int32_t type) {
  int32_t t = type % 1000;
  return (t >= 0 && t <= 2) || t == 75;
}

// Opens a part file's binary channel for one header transfer.
int32_t open_part(const cmsg& name, int32_t type, bool write) {
  int32_t chan = 0;
  fm1000(name, write ? 105 : 101, type, chan);
  return chan;
}

// An error already in status is kept; a failed close is reported only when the transfer itself
// succeeded.
void close_part(int32_t chan, int32_t& status) {
  int32_t c = chan, st = 0;
  fm1400(c, 100, st);
  if (status >= 0 && st < 0) status = st;
}

}  // namespace

// The mask bits are 1 format, 2 numeric, 4 first text, 8 second text and 0x10 date; hdr.valid uses
// different bits and is set only for fields read. A field that fails does not stop the others, so
// a failed write may have changed part of the header.
int32_t udModPrtHdr(int32_t chan, int32_t mask, int32_t write, FileHdr& hdr) {
  CfiFcb* f = cfi_channel(chan);
  if (f == nullptr || f->kind != 1) return CFI_FILE_NOT_OPEN;
  if (write && (mask & 1)) return CFI_INVALID_REQUEST;
  int32_t saved_error = f->error_state;
  int32_t saved_position = f->position;
  // A channel standing at end of file can still read its header, so that state is lifted for the
  // transfer; any other error ends the call here.
  if (saved_error == CFI_END_OF_FILE) f->error_state = 0;
  if (f->error_state < 0) return f->error_state;
  SavedConversion conversion;
  int32_t release = 0, row = 0;
  int32_t st = read_identity(*f, release, row);
  if (st == 0) {
    bool failed = false;
    if (mask & 1) {
      hdr.machine_format = row;
      hdr.valid |= 0x80;
    }
    if (mask & 2) {
      int16_t v = 0;
      // The field holds 16 bits, so a larger number is cut: 70000 would be stored as 4464.
      if (write) failed |= write_short(*f, kNumericAt, static_cast<int16_t>(hdr.numeric), row) != 0;
      else if (read_at(*f, kNumericAt, 2, &v) == 0) {
        hdr.numeric = to_local(v);
        hdr.valid |= 4;
      } else {
        failed = true;
      }
    }
    if (mask & 4) {
      if (write) failed |= write_text(*f, kText1At, hdr.text1, row) != 0;
      else if (read_text(*f, kText1At, hdr.text1) == 0) hdr.valid |= 0x20;
      else failed = true;
    }
    if (mask & 8) {
      if (write) failed |= write_text(*f, kText2At, hdr.text2, row) != 0;
      else if (read_text(*f, kText2At, hdr.text2) == 0) hdr.valid |= 0x40;
      else failed = true;
    }
    if (mask & 0x10) {
      if (write) {
        failed |= write_short(*f, kDateAt, static_cast<int16_t>(hdr.times[0]), row) != 0;
        failed |= write_short(*f, kDateAt + 2, static_cast<int16_t>(hdr.times[1]), row) != 0;
      } else {
        // A first word of 0 means no date: times and the valid bit stay unchanged, and this is not
        // a failure.
        int16_t d[2] = {};
        if (read_at(*f, kDateAt, 4, d) != 0) {
          failed = true;
        } else if (to_local(d[0]) != 0) {
          hdr.times[0] = to_local(d[0]);
          hdr.times[1] = to_local(d[1]);
          hdr.valid |= 0x10;
        }
      }
    }
    if (failed) st = CFI_OPERATION_FAILED;
  }
  // Back where the channel stood, with its error state.
  f->error_state = 0;
  fmSeek(*f, saved_position);
  // An error from the seek back takes precedence over the saved state.
  if (f->error_state == 0) f->error_state = saved_error;
  return st;
}

// The release is assigned only when the whole identity check succeeds.
int32_t udGetRelNo(int32_t chan, int32_t& release) {
  CfiFcb* f = cfi_channel(chan);
  if (f == nullptr || f->kind != 1) return CFI_FILE_NOT_OPEN;
  int32_t saved_error = f->error_state;
  int32_t saved_position = f->position;
  if (saved_error == CFI_END_OF_FILE) f->error_state = 0;
  if (f->error_state < 0) return f->error_state;
  SavedConversion conversion;
  int32_t row = 0;
  int32_t st = read_identity(*f, release, row);
  f->error_state = 0;
  fmSeek(*f, saved_position);
  if (f->error_state == 0) f->error_state = saved_error;
  return st;
}

void fm1550(const cmsg& name, const int32_t& type, const int32_t& mask, FileHdr& header, int32_t& status) {
  status = udGetHdr(name.view(), type % 1000, mask, header);
  if (status < 0 || !part_file_type(type)) return;
  // Translates the caller's bits, which match those of hdr.valid, into udModPrtHdr's: 0x24 becomes
  // 2 | 4 = 6 for 4 and 0x20.
  int32_t fields = (mask & 0x80 ? 1 : 0) | (mask & 4 ? 2 : 0) | (mask & 0x20 ? 4 : 0) |
                   (mask & 0x40 ? 8 : 0) | (mask & 0x10 ? 0x10 : 0);
  if (fields == 0) return;
  int32_t chan = open_part(name, type, false);
  if (chan < 0) {
    status = chan;
    return;
  }
  int32_t st = udModPrtHdr(chan, fields, 0, header);
  // A file without a product header is simply not a part file: its header record stands.
  status = st == CFI_NOT_A_PART_FILE ? 0 : st;
  close_part(chan, status);
}

void fm1551(const cmsg& name, const int32_t& type, const int32_t& mask, const FileHdr& header,
            int32_t& status) {
  // Bits 1 and 0x80 cannot be written and are refused before anything in the file is touched.
  if (mask & (1 | 0x80)) {
    status = CFI_INVALID_REQUEST;
    return;
  }
  status = udModHdr(name.view(), type % 1000, mask & 2, header);
  if (status < 0) return;
  int32_t fields = (mask & 4 ? 2 : 0) | (mask & 0x20 ? 4 : 0) | (mask & 0x40 ? 8 : 0) | (mask & 0x10 ? 0x10 : 0);
  if (fields == 0) return;
  if (!part_file_type(type)) {
    status = CFI_INVALID_REQUEST;
    return;
  }
  int32_t chan = open_part(name, type, true);
  if (chan < 0) {
    status = chan;
    return;
  }
  // udModPrtHdr takes a modifiable header, so it works on a copy of the caller's constant one.
  FileHdr h = header;
  status = udModPrtHdr(chan, fields, 1, h);
  close_part(chan, status);
}

namespace {
void one_field(const cmsg& name, const int32_t& type, const int32_t& write, int32_t field,
               FileHdr& h, int32_t& status) {
  if (!part_file_type(type)) {
    status = CFI_INVALID_REQUEST;
    return;
  }
  // The format is refused here, before the file is opened for writing.
  if (write && field == 1) {
    status = CFI_INVALID_REQUEST;
    return;
  }
  int32_t chan = open_part(name, type, write != 0);
  if (chan < 0) {
    status = chan;
    return;
  }
  status = udModPrtHdr(chan, field, write != 0, h);
  close_part(chan, status);
}
}  // namespace

void fm1556(const cmsg& name, const int32_t& type, const int32_t& write, cmsg& value, int32_t& status) {
  FileHdr h{};
  h.text2 = value;
  one_field(name, type, write, 8, h, status);
  // The caller's value changes only after a read whose transfer and close both succeeded.
  if (!write && status == 0) value = h.text2;
}

void fm1557(const cmsg& name, const int32_t& type, const int32_t& write, int32_t& value, int32_t& status) {
  FileHdr h{};
  one_field(name, type, write, 1, h, status);
  // The value is a row of the machine-format table, not the code in the file: code 4 is returned
  // as 10.
  if (!write && status == 0) value = h.machine_format;
}

void fm1558(const cmsg& name, const int32_t& type, const int32_t& write, int32_t& value, int32_t& status) {
  FileHdr h{};
  h.numeric = value;
  one_field(name, type, write, 2, h, status);
  if (!write && status == 0) value = h.numeric;
}

void fm1559(const cmsg& name, const int32_t& type, const int32_t& write, cmsg& value, int32_t& status) {
  FileHdr h{};
  h.text1 = value;
  one_field(name, type, write, 4, h, status);
  if (!write && status == 0) value = h.text1;
}

void fm2400(const cmsg& name, const int32_t& type, int32_t& release, int32_t& status) {
  int32_t t = type % 1000;
  // Type 98 is accepted here besides the part file types.
  if (!part_file_type(type) && t != 98) {
    status = CFI_INVALID_REQUEST;
    return;
  }
  int32_t chan = open_part(name, type, false);
  if (chan < 0) {
    status = chan;
    return;
  }
  status = udGetRelNo(chan, release);
  close_part(chan, status);
}

void cfi_read_product_header(const cmsg& spec, int32_t type, FileHdr& header) {
  int32_t chan = open_part(spec, type, false);
  if (chan < 0) return;
  // 0x1F requests all five fields. The result is dropped, so hdr.valid is what tells which ones
  // were read.
  udModPrtHdr(chan, 0x1F, 0, header);
  int32_t st = 0;
  close_part(chan, st);
}
