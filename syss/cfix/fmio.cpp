// File-channel layer: transfers of binary byte streams through the channel buffer, and
// text lines.
#include <cstring>

#include "syss/cfix/fcb.h"
#include "syss/cfix/fm.h"

namespace {

int32_t offset_in_buffer(const CfiFcb& f) { return static_cast<int32_t>(f.buffer_current - f.buffer_start); }
int32_t valid_in_buffer(const CfiFcb& f) { return static_cast<int32_t>(f.buffer_valid_end - f.buffer_start); }

int32_t store(CfiFcb& f, int32_t status) {
  if (status < 0) f.error_state = status;
  return status;
}

// Points the buffer at the run of the file that holds `position`: the run begins at a
// multiple of 512 (at the position itself when appending) and holds the file's bytes up
// to the buffer's end or the end of the file.
int32_t load_window(CfiFcb& f, int32_t position) {
  int32_t st = fmFlush(f);
  if (st < 0) return st;
  bool append = f.access == 4;
  f.buffer_position = append ? position : position & ~511;
  int32_t want = f.file_size - f.buffer_position;
  if (want > f.buffer_size) want = f.buffer_size;
  int32_t got = 0;
  if (want > 0 && !append) {
    got = udBlkRead(f.os_slot, f.buffer_position, want, f.buffer_start);
    if (got < 0) {
      f.os_position = -1;
      return store(f, got);
    }
    f.os_position = f.buffer_position + ((got + 511) & ~511);
  }
  f.buffer_valid_end = f.buffer_start + got;
  f.buffer_current = f.buffer_start + (position - f.buffer_position);
  return 0;
}

bool in_window(const CfiFcb& f, int32_t position, bool for_write) {
  int32_t off = position - f.buffer_position;
  int32_t limit = for_write ? f.buffer_size : valid_in_buffer(f);
  return off >= 0 && off < limit && off <= valid_in_buffer(f);
}

}  // namespace

int32_t fmFlush(CfiFcb& f) {
  if (f.kind != 1 || !(f.flags & FCB_DIRTY)) return 0;
  int32_t n = valid_in_buffer(f);
  int32_t st = udBlkWrite(f.os_slot, f.buffer_position, n, f.buffer_start);
  if (st < 0) {
    f.os_position = -1;
    return store(f, st);
  }
  f.os_position = f.buffer_position + ((n + 511) & ~511);
  int32_t pad = ((n + 511) & ~511) - n;
  if (pad > 0 && n + pad <= f.buffer_size) std::memset(f.buffer_valid_end, 0, static_cast<size_t>(pad));
  f.flags &= ~FCB_DIRTY;
  return 0;
}

int32_t fmRead(CfiFcb& f, int32_t count, char* dest) {
  if (f.error_state < 0) return f.error_state;
  if (count < 0) return CFI_BAD_PARAMETER;
  if (static_cast<int64_t>(f.position) + count > f.file_size) return store(f, CFI_END_OF_FILE);
  while (count > 0) {
    if (!in_window(f, f.position, false) || f.buffer_current >= f.buffer_valid_end) {
      int32_t st = load_window(f, f.position);
      if (st < 0) return st;
      if (f.buffer_current >= f.buffer_valid_end) return store(f, CFI_UNEXPECTED_EOF);
    }
    int32_t n = static_cast<int32_t>(f.buffer_valid_end - f.buffer_current);
    if (n > count) n = count;
    std::memcpy(dest, f.buffer_current, static_cast<size_t>(n));
    dest += n;
    count -= n;
    f.buffer_current += n;
    f.position += n;
  }
  return 0;
}

int32_t fmWrite(CfiFcb& f, int32_t count, const char* src) {
  if (f.error_state < 0) return f.error_state;
  if (count < 0) return CFI_BAD_PARAMETER;
  if (f.access == 1) return CFI_NO_WRITE_ACCESS;
  while (count > 0) {
    if (!in_window(f, f.position, true)) {
      int32_t st = load_window(f, f.position);
      if (st < 0) return st;
    }
    int32_t room = f.buffer_size - offset_in_buffer(f);
    int32_t n = room < count ? room : count;
    std::memcpy(f.buffer_current, src, static_cast<size_t>(n));
    src += n;
    count -= n;
    f.buffer_current += n;
    f.position += n;
    if (f.buffer_current > f.buffer_valid_end) f.buffer_valid_end = f.buffer_current;
    f.flags |= FCB_DIRTY;
    if (f.position > f.file_size) f.file_size = f.position;
  }
  return 0;
}

int32_t fmSeek(CfiFcb& f, int32_t position) {
  if (f.error_state == CFI_END_OF_FILE) f.error_state = 0;
  if (f.error_state < 0) return f.error_state;
  if (position < 0 || position > f.file_size) return store(f, CFI_UNEXPECTED_EOF);
  int32_t off = position - f.buffer_position;
  if (off >= 0 && off <= valid_in_buffer(f)) {
    f.buffer_current = f.buffer_start + off;
  } else {
    int32_t st = load_window(f, position);
    if (st < 0) return st;
  }
  f.position = position;
  return 0;
}

namespace {
void binary_read(const int32_t& chan, int64_t bytes, void* buffer, int32_t& status) {
  CfiFcb* f = cfi_channel(chan);
  if (f == nullptr || f->kind != 1) {
    status = CFI_FILE_NOT_OPEN;
    return;
  }
  if (bytes < 0 || bytes > INT32_MAX) {
    status = CFI_BAD_PARAMETER;
    return;
  }
  status = fmRead(*f, static_cast<int32_t>(bytes), static_cast<char*>(buffer));
}
void binary_write(const int32_t& chan, int64_t bytes, const void* buffer, int32_t& status) {
  CfiFcb* f = cfi_channel(chan);
  if (f == nullptr || f->kind != 1) {
    status = CFI_FILE_NOT_OPEN;
    return;
  }
  if (bytes < 0 || bytes > INT32_MAX) {
    status = CFI_BAD_PARAMETER;
    return;
  }
  status = fmWrite(*f, static_cast<int32_t>(bytes), static_cast<const char*>(buffer));
}
}  // namespace

void fm1103(const int32_t& chan, const int32_t& count, void* buffer, int32_t& status) {
  binary_read(chan, count, buffer, status);
}
void fm1101(const int32_t& chan, const int32_t& count, void* buffer, int32_t& status) {
  binary_read(chan, 4LL * count, buffer, status);
}
void fm1203(const int32_t& chan, const int32_t& count, const void* buffer, int32_t& status) {
  binary_write(chan, count, buffer, status);
}
void fm1201(const int32_t& chan, const int32_t& count, const void* buffer, int32_t& status) {
  binary_write(chan, 4LL * count, buffer, status);
}

void fm1320(const int32_t& chan, int32_t& status) {
  CfiFcb* f = cfi_channel(chan);
  if (f == nullptr) {
    status = CFI_FILE_NOT_OPEN;
    return;
  }
  if (f->kind == 1) {
    status = fmSeek(*f, 0);
    return;
  }
  if (f->kind != 2 && f->kind != 4) {
    status = CFI_INVALID_REQUEST;
    return;
  }
  if (f->error_state == CFI_END_OF_FILE) f->error_state = 0;
  if (f->error_state < 0) {
    status = f->error_state;
    return;
  }
  status = store(*f, udSeek(f->os_slot, 0));
}

void fm1110(const int32_t& chan, int32_t& length, char* buffer, int32_t& status) {
  CfiFcb* f = cfi_channel(chan);
  if (f == nullptr || f->kind != 2) {
    status = CFI_FILE_NOT_OPEN;
    return;
  }
  if (f->error_state < 0) {
    status = f->error_state;
    return;
  }
  int32_t n = udRead(f->os_slot, f->max_line, buffer);
  if (n < 0) {
    if (n == CFI_END_OF_FILE) length = 0;
    status = store(*f, n);
    return;
  }
  length = n;
  status = 0;
}

void fm1210(const int32_t& chan, const int32_t& length, const char* text, int32_t& status) {
  CfiFcb* f = cfi_channel(chan);
  if (f == nullptr || f->kind != 2) {
    status = CFI_FILE_NOT_OPEN;
    return;
  }
  if (f->error_state < 0) {
    status = f->error_state;
    return;
  }
  if (length < -1) {
    status = CFI_BAD_PARAMETER;
    return;
  }
  int32_t st = udWrite(f->os_slot, length, text);
  status = st < 0 ? store(*f, st) : 0;
}

void fm1211(const int32_t& chan, int32_t& status) {
  static const char none = 0;
  fm1210(chan, -1, &none, status);
}
