// File-channel layer: transfers of binary byte streams through the channel buffer, the
// element-size routines over them, length-prefixed records, text lines, blocks, records
// of record channels and the positions of every kind.
//
// The buffer of a binary channel always holds a run of the file that begins at a multiple
// of 512 (at the end of the file when appending). Transfers to the file are positioned
// (pread/pwrite), so no separate seek is ever needed; the OS position is still kept, as
// the block routines and fm1430 look at it.
#include <algorithm>
#include <cstring>

#include "syss/cfix/fcb.h"
#include "syss/cfix/fm.h"
#include "syss/mach/mach.h"

namespace {

// Equals position - buffer_position whenever the buffer is consistent. After empty_at lands inside
// a block it is larger than valid_in_buffer, which the transfer loops take as a sign that the run
// must be loaded.
int32_t offset_in_buffer(const CfiFcb& f) { return static_cast<int32_t>(f.buffer_current - f.buffer_start); }
int32_t valid_in_buffer(const CfiFcb& f) { return static_cast<int32_t>(f.buffer_valid_end - f.buffer_start); }
// Rounds up to a multiple of 512: 1 gives 512, 512 stays 512, 513 gives 1024.
int32_t round512(int32_t n) { return (n + 511) & ~511; }

// Makes a failure stick to the channel: later transfers see the negative error_state and refuse to
// start. Zero and positive values pass through and leave the stored state alone, so a success does
// not clear an earlier error.
int32_t store(CfiFcb& f, int32_t status) {
  if (status < 0) f.error_state = status;
  return status;
}

// Reads `count` bytes at file offset `offset` into `dest`, keeping the OS position.
int32_t block_read(CfiFcb& f, int32_t offset, int32_t count, char* dest) {
  int32_t got = udBlkRead(f.os_slot, offset, count, dest);
  if (got < 0) {
    // After a failed transfer the OS position is unknown, and -1 marks it so.
    f.os_position = -1;
    return store(f, got);
  }
  // The position is kept in whole blocks even after a short transfer: 700 bytes read at offset
  // 1024 leave it at 2048, not 1724. The return value is still the exact number of bytes, which
  // may be less than count, so callers compare the two.
  f.os_position = offset + round512(got);
  return got;
}

// Counterpart of block_read, but success is 0 rather than a byte count. It leaves file_size, the
// buffer pointers and the dirty flag alone; these are the caller's to update.
int32_t block_write(CfiFcb& f, int32_t offset, int32_t count, const char* src) {
  int32_t st = udBlkWrite(f.os_slot, offset, count, src);
  if (st < 0) {
    f.os_position = -1;
    return store(f, st);
  }
  f.os_position = offset + round512(count);
  return 0;
}

// Empties the buffer at `position` (nothing valid, nothing pending).
void empty_at(CfiFcb& f, int32_t position) {
  // Position 1300 gives buffer_position 1024 and a current pointer 276 bytes into the buffer,
  // beyond the valid end, so that a read or write there first loads the block. When appending, the
  // run starts at 1300 itself. Pending bytes are dropped without being written, so callers flush
  // first.
  f.buffer_position = f.access == 4 ? position : position & ~511;
  f.buffer_valid_end = f.buffer_start;
  f.buffer_current = f.buffer_start + (position - f.buffer_position);
}

// Points the buffer at the run of the file that holds `position`, filled with up to a
// buffer's length of the file from the block of `position` (the run starts at the
// position itself when appending, where nothing is read).
int32_t load_window(CfiFcb& f, int32_t position) {
  // The flush must come before empty_at, which forgets the valid range that the flush writes.
  int32_t st = fmFlush(f);
  if (st < 0) return st;
  empty_at(f, position);
  if (f.access == 4) return 0;
  // At the end of the file on a block boundary this is 0, and the buffer stays empty without any
  // read. With position 1300, a file of 5000 bytes and a 2048-byte buffer, the run is 1024 to
  // 3071.
  int32_t want = f.file_size - f.buffer_position;
  if (want > f.buffer_size) want = f.buffer_size;
  if (want > 0) {
    int32_t got = block_read(f, f.buffer_position, want, f.buffer_start);
    if (got < 0) return got;
    // The request was already cut to file_size, so fewer bytes mean that the file is shorter than
    // the channel believes.
    if (got < want) return store(f, CFI_UNEXPECTED_EOF);
    f.buffer_valid_end = f.buffer_start + got;
  }
  return 0;
}

// Writes out a full buffer during a write and empties it at the position reached. In
// keep-last-block mode the last 512 bytes are kept at the start of the buffer, pending.
int32_t spill_full_buffer(CfiFcb& f) {
  if ((f.flags & FCB_KEEP_LAST_BLOCK) && f.buffer_size > 512 && f.access != 4) {
    // With a 2048-byte buffer, 1536 bytes are written, the last 512 move to the front and
    // buffer_position advances by 1536. FCB_DIRTY is left set because those 512 bytes have not
    // reached the file; a later flush writes them.
    int32_t out = f.buffer_size - 512;
    int32_t st = block_write(f, f.buffer_position, out, f.buffer_start);
    if (st < 0) return st;
    std::memmove(f.buffer_start, f.buffer_start + out, 512);
    f.buffer_position += out;
    f.buffer_valid_end = f.buffer_start + 512;
    f.buffer_current = f.buffer_valid_end;
    return 0;
  }
  int32_t st = fmFlush(f);
  if (st < 0) return st;
  // fmFlush leaves the buffer contents in place, so the buffer has to be emptied separately. The
  // caller has already advanced f.position past the bytes just written.
  empty_at(f, f.position);
  return 0;
}

// Before a write continues into an emptied buffer inside the existing file: the part of
// the buffer's run that the rest of the write (`remaining` bytes) will not cover is read
// from the file, so that a flush does not overwrite it.
int32_t pre_read(CfiFcb& f, int32_t remaining) {
  if (f.access == 4 || f.buffer_position >= f.file_size) return 0;
  int32_t want = f.file_size - f.buffer_position;
  if (want > f.buffer_size) want = f.buffer_size;
  // First offset in the buffer that the rest of the write leaves untouched. If it lies at or
  // beyond the part of the file that fits the buffer, there is nothing to preserve.
  int32_t from = offset_in_buffer(f) + remaining;
  if (from >= want) return 0;
  // The read starts on a block boundary. With a 4096-byte buffer emptied at 8192, a file of 20000
  // bytes and 1000 bytes still to write, from drops from 1000 to 512 and 3584 bytes are read at
  // offset 8704.
  from &= ~511;
  int32_t got = block_read(f, f.buffer_position + from, want - from, f.buffer_start + from);
  if (got < 0) return got;
  if (got < want - from) return store(f, CFI_UNEXPECTED_EOF);
  // The valid range now also covers the bytes before from, which were not read. This holds because
  // the caller goes straight on to write over them; pre_read must not be used without that write.
  f.buffer_valid_end = f.buffer_start + want;
  return 0;
}

// The open channel of the given kind with no error stored on it; else nullptr, with the
// status to return.
CfiFcb* line_channel(int32_t chan, int32_t kind, int32_t& status) {
  CfiFcb* f = cfi_channel(chan);
  if (f == nullptr || f->kind != kind) {
    status = CFI_FILE_NOT_OPEN;
    return nullptr;
  }
  if (f->error_state < 0) {
    status = f->error_state;
    return nullptr;
  }
  return f;
}

// One line of a text channel or one record of a record channel, at most the channel's line
// limit and at most room bytes: its length, 0 at end of file.
void read_line(int32_t chan, int32_t kind, int32_t& length, char* buffer, int32_t room,
               int32_t& status) {
  CfiFcb* f = line_channel(chan, kind, status);
  if (f == nullptr) return;
  // The smaller limit wins, so neither the channel's line limit nor the caller's buffer is
  // exceeded.
  int32_t n = udRead(f->os_slot, room < f->max_line ? room : f->max_line, buffer);
  if (n < 0) {
    // At end of file length becomes 0; on other errors it keeps the caller's value. The status is
    // stored in both cases, so further reads are refused by line_channel until a rewind or a
    // positioning call clears the end of file.
    if (n == CFI_END_OF_FILE) length = 0;
    status = store(*f, n);
    return;
  }
  length = n;
  status = 0;
}

}  // namespace

// Writes the whole valid run from buffer_position, not just the changed bytes, so everything
// between buffer_start and buffer_valid_end has to be real file data. Position and current pointer
// stay put and the buffer remains usable. If the write fails the dirty flag stays set.
int32_t fmFlush(CfiFcb& f) {
  if (f.kind != 1 || !(f.flags & FCB_DIRTY)) return 0;
  int32_t n = valid_in_buffer(f);
  int32_t st = block_write(f, f.buffer_position, n, f.buffer_start);
  if (st < 0) return st;
  // The file gets exactly n bytes; the zeros go into the buffer in memory, filling its last block.
  // With 700 valid bytes, 324 zeros follow them. buffer_valid_end does not move.
  int32_t pad = round512(n) - n;
  if (pad > 0 && n + pad <= f.buffer_size) std::memset(f.buffer_valid_end, 0, static_cast<size_t>(pad));
  f.flags &= ~FCB_DIRTY;
  return 0;
}

// All or nothing with respect to the end of the file: a request that runs past file_size is
// refused before a byte is copied, and end of file is stored. Callers wanting a partial read use
// fm1109. Otherwise bytes come from the buffer, directly from the file for whole blocks, or from a
// freshly loaded run.
int32_t fmRead(CfiFcb& f, int32_t count, char* dest) {
  if (f.error_state < 0) return f.error_state;
  if (count < 0) return CFI_BAD_PARAMETER;
  // The sum is formed in 64 bits, since position plus count can exceed the 32-bit range. A count
  // of 0 exactly at the end of the file succeeds.
  if (static_cast<int64_t>(f.position) + count > f.file_size) return store(f, CFI_END_OF_FILE);
  // The common case first: the bytes are in the buffer.
  if (f.buffer_current + count <= f.buffer_valid_end && f.buffer_current >= f.buffer_start) {
    std::memcpy(dest, f.buffer_current, static_cast<size_t>(count));
    f.buffer_current += count;
    f.position += count;
    return 0;
  }
  while (count > 0) {
    // This is negative when the buffer was emptied in the middle of a block, and that case goes on
    // to the loading below just as 0 does.
    int32_t n = static_cast<int32_t>(f.buffer_valid_end - f.buffer_current);
    if (n > 0) {
      if (n > count) n = count;
      std::memcpy(dest, f.buffer_current, static_cast<size_t>(n));
      dest += n;
      count -= n;
      f.buffer_current += n;
      f.position += n;
      continue;
    }
    // The buffer is used up.
    int32_t st = fmFlush(f);
    if (st < 0) return st;
    bool even = (reinterpret_cast<uintptr_t>(dest) & 1) == 0;
    // Whole blocks bypass the buffer when the position is on a block boundary and the destination
    // address is even. For 1500 bytes at position 1024, 1024 bytes go straight to dest and the
    // other 476 come through the buffer. The flush above makes sure that pending bytes are in the
    // file before it is read here.
    if (count >= 512 && even && (f.position & 511) == 0 && f.access != 4) {
      int32_t whole = count & ~511;
      int32_t got = block_read(f, f.position, whole, dest);
      if (got < 0) return got;
      if (got < whole) return store(f, CFI_UNEXPECTED_EOF);
      dest += whole;
      count -= whole;
      f.position += whole;
      // The buffer still describes the run before the direct read, so it is emptied at the new
      // position to keep the pointers and f.position in step.
      empty_at(f, f.position);
      continue;
    }
    st = load_window(f, f.position);
    if (st < 0) return st;
    // Without this test the loop would never end when loading yields no bytes at the position, as
    // happens when appending, where load_window reads nothing.
    if (f.buffer_current >= f.buffer_valid_end) return store(f, CFI_UNEXPECTED_EOF);
  }
  return 0;
}

// Copies into the buffer and spills it when full, while aligned whole blocks go straight to the
// file. A return of 0 therefore does not mean that the bytes are in the file: they may be pending
// until fmFlush. On failure, earlier parts of the data may already be written and f.position has
// moved past them.
int32_t fmWrite(CfiFcb& f, int32_t count, const char* src) {
  if (f.error_state < 0) return f.error_state;
  if (count < 0) return CFI_BAD_PARAMETER;
  if (f.access == 1) return CFI_NO_WRITE_ACCESS;
  while (count > 0) {
    // A direct write is allowed only past a buffer that holds nothing; otherwise the buffer could
    // keep old bytes for a region just overwritten, or pending bytes could be lost when it is
    // emptied.
    bool empty = f.buffer_valid_end == f.buffer_start && !(f.flags & FCB_DIRTY) &&
                 f.buffer_current == f.buffer_start;
    bool even = (reinterpret_cast<uintptr_t>(src) & 1) == 0;
    if (empty && count >= 512 && even && (f.position & 511) == 0 && f.access != 4) {
      // Whole blocks go straight to the file.
      int32_t whole = count & ~511;
      int32_t st = block_write(f, f.position, whole, src);
      if (st < 0) return st;
      src += whole;
      count -= whole;
      f.position += whole;
      if (f.position > f.file_size) f.file_size = f.position;
      empty_at(f, f.position);
      continue;
    }
    // Where the write falls within the buffer's run. An offset equal to the valid length is fine,
    // as it extends the run. A greater one would leave a gap of unknown bytes that a flush would
    // write out: after empty_at(1300), off is 276 with 0 valid bytes, so the block is loaded
    // first.
    int32_t off = f.position - f.buffer_position;
    if (off < 0 || off >= f.buffer_size || off > valid_in_buffer(f)) {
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
    // An overwrite in the middle of the run leaves the valid end where it is; the end moves when
    // the write passes it.
    if (f.buffer_current > f.buffer_valid_end) f.buffer_valid_end = f.buffer_current;
    f.flags |= FCB_DIRTY;
    // file_size counts bytes that are still in the buffer, so reads and seeks can reach them
    // before they are flushed.
    if (f.position > f.file_size) f.file_size = f.position;
    // Spilling at once, even when the write is finished, means the next pass or call never starts
    // with zero room in the buffer.
    if (f.buffer_current == f.buffer_end) {
      int32_t st = spill_full_buffer(f);
      if (st < 0) return st;
      // In keep-last-block mode the buffer still holds 512 valid bytes and nothing is read. A
      // remainder of 512 bytes or more on a block boundary is left out too, as that is where the
      // direct path above is tried.
      if (count > 0 && f.buffer_valid_end == f.buffer_start && (count < 512 || (f.position & 511))) {
        st = pre_read(f, count);
        if (st < 0) return st;
      }
    }
  }
  return 0;
}

// Moves the position by the cheapest of three ways: inside the valid run, by shifting the buffer
// for a short step back, or by loading a new run. f.position changes only on success. Seeking is
// also how end of file is cleared; other stored errors stay and are returned.
int32_t fmSeek(CfiFcb& f, int32_t position) {
  if (f.error_state == CFI_END_OF_FILE) f.error_state = 0;
  if (f.error_state < 0) return f.error_state;
  // The end of the file itself is a valid target; anything beyond it is refused, and that error
  // sticks to the channel.
  if (position < 0 || position > f.file_size) return store(f, CFI_UNEXPECTED_EOF);
  int32_t off = position - f.buffer_position;
  int32_t valid = valid_in_buffer(f);
  // No transfer happens here and pending bytes stay pending. The offset just past the valid bytes
  // counts as a hit at the end of the file, where there is nothing more to load.
  if (off >= 0 && (off < valid || (off == valid && position == f.file_size))) {
    f.buffer_current = f.buffer_start + off;
    f.position = position;
    return 0;
  }
  int32_t block = position & ~511;
  // Example: 2048-byte buffer, full, at file offset 4096, seek to 3700. The block is 3584, so
  // shift is 512; 1536 bytes are kept, 512 are read in front of them, and the current pointer ends
  // at offset 116.
  int32_t shift = f.buffer_position - block;
  if (f.access != 4 && shift > 0 && shift < f.buffer_size && valid > 0) {
    // A little way back: the buffer's contents move up and the leading blocks are read.
    int32_t keep = valid;
    if (keep > f.buffer_size - shift) keep = f.buffer_size - shift;
    // The bytes pushed off the end of the buffer must reach the file now if there is anything
    // pending. In the example these are 512 bytes at file offset 5632. The kept bytes stay dirty
    // for a later flush.
    if ((f.flags & FCB_DIRTY) && keep < valid) {
      int32_t st = block_write(f, f.buffer_position + keep, valid - keep, f.buffer_start + keep);
      if (st < 0) return st;
    }
    // The move has to precede the read, which fills the space it frees. The two ranges can
    // overlap, hence memmove.
    std::memmove(f.buffer_start + shift, f.buffer_start, static_cast<size_t>(keep));
    int32_t got = block_read(f, block, shift, f.buffer_start);
    if (got < 0) return got;
    if (got < shift) return store(f, CFI_UNEXPECTED_EOF);
    f.buffer_position = block;
    f.buffer_valid_end = f.buffer_start + shift + keep;
    f.buffer_current = f.buffer_start + (position - block);
    f.position = position;
    return 0;
  }
  int32_t st = load_window(f, position);
  if (st < 0) return st;
  f.position = position;
  return 0;
}

// Relative seek; a negative count goes back. The sum is 64-bit because the element skips pass
// products such as 8 * count. A target that does not fit 32 bits is treated like one outside the
// file, with the same clearing of end of file that fmSeek does.
int32_t fmSkip(CfiFcb& f, int64_t count) {
  int64_t to = static_cast<int64_t>(f.position) + count;
  if (to < 0 || to > INT32_MAX) {
    if (f.error_state == CFI_END_OF_FILE) f.error_state = 0;
    if (f.error_state < 0) return f.error_state;
    return store(f, CFI_UNEXPECTED_EOF);
  }
  return fmSeek(f, static_cast<int32_t>(to));
}

// Bypasses the buffer and f.position altogether. The result is the number of bytes read, which can
// be short, or a negative status.
int32_t fmBlkRead(CfiFcb& f, int32_t offset, int32_t count, char* data) {
  return block_read(f, offset, count, data);
}

int32_t fmBlkWrite(CfiFcb& f, int32_t offset, int32_t count, const char* data) {
  int32_t st = block_write(f, offset, count, data);
  if (st < 0) return st;
  // Rewriting existing blocks leaves file_size alone; it grows when the write ends past it.
  if (offset + count > f.file_size) f.file_size = offset + count;
  return 0;
}

namespace {

// Unlike line_channel, this does not look at error_state: fmRead, fmWrite and fmSkip check it
// themselves, and a skip must get through in order to clear end of file.
CfiFcb* binary_channel(int32_t chan, int32_t& status) {
  CfiFcb* f = cfi_channel(chan);
  if (f == nullptr || f->kind != 1) {
    status = CFI_FILE_NOT_OPEN;
    return nullptr;
  }
  return f;
}

void binary_read(const int32_t& chan, int64_t bytes, void* buffer, int32_t& status) {
  CfiFcb* f = binary_channel(chan, status);
  if (f == nullptr) return;
  // Callers pass 64-bit products so that a large element count is caught here rather than
  // wrapping: 300000000 elements of 8 bytes make 2400000000, which is refused. The refusal is not
  // stored on the channel.
  if (bytes < 0 || bytes > INT32_MAX) {
    status = CFI_BAD_PARAMETER;
    return;
  }
  status = fmRead(*f, static_cast<int32_t>(bytes), static_cast<char*>(buffer));
}

void binary_write(const int32_t& chan, int64_t bytes, const void* buffer, int32_t& status) {
  CfiFcb* f = binary_channel(chan, status);
  if (f == nullptr) return;
  if (bytes < 0 || bytes > INT32_MAX) {
    status = CFI_BAD_PARAMETER;
    return;
  }
  status = fmWrite(*f, static_cast<int32_t>(bytes), static_cast<const char*>(buffer));
}

// There is no range check on bytes because fmSkip does it, and negative distances are allowed.
void binary_skip(const int32_t& chan, int64_t bytes, int32_t& status) {
  CfiFcb* f = binary_channel(chan, status);
  if (f == nullptr) return;
  status = fmSkip(*f, bytes);
}

// 5 gives 8 and 8 stays 8. The 64-bit result lets counts close to INT32_MAX round up without
// overflow; binary_read and binary_write then refuse the sum as too large.
int64_t up4(int32_t count) { return (static_cast<int64_t>(count) + 3) & ~int64_t{3}; }
int64_t up2(int32_t count) { return (static_cast<int64_t>(count) + 1) & ~int64_t{1}; }

// The conversion in force, saved around the converting routines.
struct SavedConversion {
  int32_t source = MACH__source;
  int32_t dest = MACH__dest;
  // Restores the conversion when the scope ends, so an object must be created before
  // MACH_set_conversion is called.
  ~SavedConversion() { MACH_set_conversion(source, dest); }
};

enum class Element { Int16, Int32, Real32, Real64 };

// Works in place, so the caller's array holds the converted values afterwards.
void convert(Element e, int32_t count, void* values) {
  switch (e) {
    case Element::Int16: MACH_convert_shorts(count, static_cast<uint16_t*>(values)); break;
    case Element::Int32: MACH_convert_ints(count, static_cast<int32_t*>(values)); break;
    case Element::Real32: MACH_convert_floats(count, values); break;
    case Element::Real64: MACH_convert_doubles(count, values); break;
  }
}

int32_t element_size(Element e) {
  return e == Element::Int16 ? 2 : e == Element::Real64 ? 8 : 4;
}

// Reads count elements and converts them from the format of entry 1 of the machine-format
// table to the local one.
void read_converted(const int32_t& chan, const int32_t& count, void* buffer, int32_t& status,
                    Element e) {
  binary_read(chan, static_cast<int64_t>(element_size(e)) * count, buffer, status);
  // Nothing is converted unless the full read succeeded.
  if (status != 0 || count <= 0) return;
  SavedConversion saved;
  MACH_set_conversion(1, MACH_ask_local_machine());
  convert(e, count, buffer);
}

// Converts the caller's elements in place from the local format to that of entry 1, then
// writes them.
void write_converted(const int32_t& chan, const int32_t& count, void* buffer, int32_t& status,
                     Element e) {
  // The caller's array is left in the converted format, even if the write then fails, so it must
  // not be used as local values or written again this way. A negative count skips the conversion
  // and is refused by binary_write.
  if (count > 0) {
    SavedConversion saved;
    MACH_set_conversion(MACH_ask_local_machine(), 1);
    convert(e, count, buffer);
  }
  binary_write(chan, static_cast<int64_t>(element_size(e)) * count, buffer, status);
}

}  // namespace

// The buffer must hold the rounded length, not just count: 5 bytes asked for means 8 bytes stored.
// fm1100a does the same with multiples of 2.
void fm1100(const int32_t& chan, const int32_t& count, void* buffer, int32_t& status) {
  binary_read(chan, up4(count), buffer, status);
}
void fm1100a(const int32_t& chan, const int32_t& count, void* buffer, int32_t& status) {
  binary_read(chan, up2(count), buffer, status);
}
void fm1101(const int32_t& chan, const int32_t& count, void* buffer, int32_t& status) {
  binary_read(chan, 4LL * count, buffer, status);
}
void fm1102(const int32_t& chan, const int32_t& count, void* buffer, int32_t& status) {
  binary_read(chan, 8LL * count, buffer, status);
}
void fm1103(const int32_t& chan, const int32_t& count, void* buffer, int32_t& status) {
  binary_read(chan, count, buffer, status);
}
void fm1104(const int32_t& chan, const int32_t& count, void* buffer, int32_t& status) {
  binary_read(chan, 4LL * count, buffer, status);
}
void fm1106(const int32_t& chan, const int32_t& count, void* buffer, int32_t& status) {
  binary_read(chan, 4LL * count, buffer, status);
}
void fm1107(const int32_t& chan, const int32_t& count, void* buffer, int32_t& status) {
  binary_read(chan, 2LL * count, buffer, status);
}

// Reads up to count bytes and returns in status the number obtained, so a positive status is
// success here. At position 900 of a 1000-byte file, a request for 256 yields 100 bytes and status
// 100. End of file is reported when no byte is left at all, even for a count of 0.
void fm1109(const int32_t& chan, const int32_t& count, void* buffer, int32_t& status) {
  CfiFcb* f = binary_channel(chan, status);
  if (f == nullptr) return;
  if (count < 0) {
    status = CFI_BAD_PARAMETER;
    return;
  }
  if (f->error_state < 0) {
    status = f->error_state;
    return;
  }
  int32_t n = count;
  if (f->position >= f->file_size) {
    status = store(*f, CFI_END_OF_FILE);
    return;
  }
  // The request is cut to what is left, because fmRead would refuse it as a whole.
  bool short_read = f->file_size - f->position < n;
  if (short_read) n = f->file_size - f->position;
  int32_t st = fmRead(*f, n, static_cast<char*>(buffer));
  if (st < 0) {
    status = st;
    return;
  }
  if (short_read && f->error_state == CFI_END_OF_FILE) f->error_state = 0;
  status = n;
}

void fm1101u(const int32_t& chan, const int32_t& count, void* buffer, int32_t& status) {
  read_converted(chan, count, buffer, status, Element::Int32);
}
void fm1102u(const int32_t& chan, const int32_t& count, void* buffer, int32_t& status) {
  read_converted(chan, count, buffer, status, Element::Real64);
}
void fm1104u(const int32_t& chan, const int32_t& count, void* buffer, int32_t& status) {
  read_converted(chan, count, buffer, status, Element::Int32);
}
void fm1106u(const int32_t& chan, const int32_t& count, void* buffer, int32_t& status) {
  read_converted(chan, count, buffer, status, Element::Real32);
}
void fm1107u(const int32_t& chan, const int32_t& count, void* buffer, int32_t& status) {
  read_converted(chan, count, buffer, status, Element::Int16);
}

// Sends the rounded length from the caller's memory: with count 5, the 3 bytes after the data are
// written too and must be readable. fm1205 writes zeros as padding instead.
void fm1200(const int32_t& chan, const int32_t& count, const void* buffer, int32_t& status) {
  binary_write(chan, up4(count), buffer, status);
}
void fm1200a(const int32_t& chan, const int32_t& count, const void* buffer, int32_t& status) {
  binary_write(chan, up2(count), buffer, status);
}
void fm1201(const int32_t& chan, const int32_t& count, const void* buffer, int32_t& status) {
  binary_write(chan, 4LL * count, buffer, status);
}
void fm1202(const int32_t& chan, const int32_t& count, const void* buffer, int32_t& status) {
  binary_write(chan, 8LL * count, buffer, status);
}
void fm1203(const int32_t& chan, const int32_t& count, const void* buffer, int32_t& status) {
  binary_write(chan, count, buffer, status);
}
void fm1204(const int32_t& chan, const int32_t& count, const void* buffer, int32_t& status) {
  binary_write(chan, 4LL * count, buffer, status);
}
void fm1206(const int32_t& chan, const int32_t& count, const void* buffer, int32_t& status) {
  binary_write(chan, 4LL * count, buffer, status);
}
void fm1207(const int32_t& chan, const int32_t& count, const void* buffer, int32_t& status) {
  binary_write(chan, 2LL * count, buffer, status);
}

void fm1201u(const int32_t& chan, const int32_t& count, void* buffer, int32_t& status) {
  write_converted(chan, count, buffer, status, Element::Int32);
}
void fm1202u(const int32_t& chan, const int32_t& count, void* buffer, int32_t& status) {
  write_converted(chan, count, buffer, status, Element::Real64);
}
void fm1204u(const int32_t& chan, const int32_t& count, void* buffer, int32_t& status) {
  write_converted(chan, count, buffer, status, Element::Int32);
}
void fm1206u(const int32_t& chan, const int32_t& count, void* buffer, int32_t& status) {
  write_converted(chan, count, buffer, status, Element::Real32);
}
void fm1207u(const int32_t& chan, const int32_t& count, void* buffer, int32_t& status) {
  write_converted(chan, count, buffer, status, Element::Int16);
}

// The skips use the same rounding and element sizes as the reads and writes, so skipping count
// elements lands where reading them would. Negative counts step back.
void fm1300(const int32_t& chan, const int32_t& count, int32_t& status) { binary_skip(chan, up4(count), status); }
void fm1300a(const int32_t& chan, const int32_t& count, int32_t& status) { binary_skip(chan, up2(count), status); }
void fm1301(const int32_t& chan, const int32_t& count, int32_t& status) { binary_skip(chan, 4LL * count, status); }
void fm1302(const int32_t& chan, const int32_t& count, int32_t& status) { binary_skip(chan, 8LL * count, status); }
void fm1303(const int32_t& chan, const int32_t& count, int32_t& status) { binary_skip(chan, count, status); }
void fm1304(const int32_t& chan, const int32_t& count, int32_t& status) { binary_skip(chan, 4LL * count, status); }
void fm1307(const int32_t& chan, const int32_t& count, int32_t& status) { binary_skip(chan, 2LL * count, status); }

// Length-prefixed records: a 32-bit byte count, then the bytes, padded to a multiple of 4.
void fm1205(const int32_t& chan, const void* record, int32_t& status) {
  CfiFcb* f = binary_channel(chan, status);
  if (f == nullptr) return;
  int32_t count;
  // Copied rather than dereferenced, so the record needs no particular alignment.
  std::memcpy(&count, record, 4);
  if (count < 0) {
    status = CFI_BAD_PARAMETER;
    return;
  }
  const char* data = static_cast<const char*>(record) + 4;
  status = fmWrite(*f, 4, static_cast<const char*>(record));
  if (status == 0) status = fmWrite(*f, count, data);
  // The padding is zeros, not whatever follows the caller's data in memory.
  static const char zeros[4] = {};
  // A count of 5 takes 4 + 5 + 3 = 12 bytes in the file, which keeps a record that starts on a
  // multiple of 4 followed by another such start.
  int32_t pad = static_cast<int32_t>(up4(count) - count);
  if (status == 0 && pad > 0) status = fmWrite(*f, pad, zeros);
}

// The record must have room for the 4-byte count and up to L_SPEC bytes. The count is placed at
// its start, the data after it.
void fm1105(const int32_t& chan, void* record, int32_t& status) {
  CfiFcb* f = binary_channel(chan, status);
  if (f == nullptr) return;
  char* out = static_cast<char*>(record);
  status = fmRead(*f, 4, out);
  if (status != 0) return;
  int32_t count;
  std::memcpy(&count, out, 4);
  // The count comes from the file and is checked before it decides how much is stored in the
  // caller's record.
  if (count < 0 || count > L_SPEC) {
    status = CFI_RECORD_TOO_LONG;
    return;
  }
  status = fmRead(*f, count, out + 4);
  // End of file before the count is the normal end of the records; after it the record is cut off,
  // so the stored status is replaced by an error that a seek does not clear.
  if (status == CFI_END_OF_FILE) {
    status = store(*f, CFI_UNEXPECTED_EOF);
    return;
  }
  if (status != 0) return;
  // Past the padding that fm1205 wrote, when the file holds it.
  int32_t pad = static_cast<int32_t>(up4(count) - count);
  // A last record without its full padding is accepted: the skip is limited to what the file still
  // holds.
  if (pad > f->file_size - f->position) pad = f->file_size - f->position;
  if (pad > 0) status = fmSkip(*f, pad);
}

// Bounded form of fm1105: on entry the first 4 bytes of the record give the room for data, on
// success they give the number of bytes delivered. A record of 100 bytes with room for 40 delivers
// 40.
void fm1105a(const int32_t& chan, void* record, int32_t& status) {
  CfiFcb* f = binary_channel(chan, status);
  if (f == nullptr) return;
  char* out = static_cast<char*>(record);
  int32_t room;
  std::memcpy(&room, out, 4);
  int32_t count;
  status = fmRead(*f, 4, reinterpret_cast<char*>(&count));
  if (status != 0) return;
  if (count < 0) {
    status = CFI_RECORD_TOO_LONG;
    return;
  }
  int32_t n = count < room ? count : room;
  // A negative room is taken as no room.
  if (n < 0) n = 0;
  status = fmRead(*f, n, out + 4);
  if (status == CFI_END_OF_FILE) {
    status = store(*f, CFI_UNEXPECTED_EOF);
    return;
  }
  // Written last, so after a failure the caller's room value is still in place.
  if (status == 0) std::memcpy(out, &n, 4);
}

// Rewind.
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
  // Block channels take a block number with each transfer and have no position to rewind.
  if (f->kind != 2 && f->kind != 4) {
    status = CFI_INVALID_REQUEST;
    return;
  }
  // Rewinding clears end of file, while other stored errors remain, as in fmSeek.
  if (f->error_state == CFI_END_OF_FILE) f->error_state = 0;
  if (f->error_state < 0) {
    status = f->error_state;
    return;
  }
  status = store(*f, udSeek(f->os_slot, 0));
}

void fm1310a(const int32_t& chan, int32_t& position, int32_t& status) {
  CfiFcb* f = cfi_channel(chan);
  if (f == nullptr) {
    status = CFI_FILE_NOT_OPEN;
    return;
  }
  status = 0;
  switch (f->kind) {
    case 1: position = f->position; break;
    case 2:
    case 4: {
      int64_t at = udNote(f->os_slot);
      // A failure is returned but not stored on the channel, and the caller's position is left as
      // it was. Positions beyond 32 bits are reported as INT32_MAX.
      if (at < 0) status = static_cast<int32_t>(at);
      else position = at > INT32_MAX ? INT32_MAX : static_cast<int32_t>(at);
      break;
    }
    case 3: position = 0; break;
    default: status = CFI_FILE_NOT_OPEN;
  }
}

// Splits the position into block number and byte within the block: 1300 gives 2 and 276. fm1311
// puts them together again.
void fm1310(const int32_t& chan, int32_t position[2], int32_t& status) {
  int32_t at = 0;
  fm1310a(chan, at, status);
  if (status != 0) return;
  position[0] = at / 512;
  position[1] = at % 512;
}

void fm1311a(const int32_t& chan, const int32_t& position, int32_t& status) {
  CfiFcb* f = cfi_channel(chan);
  if (f == nullptr) {
    status = CFI_FILE_NOT_OPEN;
    return;
  }
  if (f->kind == 1) {
    status = fmSeek(*f, position);
    return;
  }
  if (f->kind != 2 && f->kind != 4) {
    status = CFI_FILE_NOT_OPEN;
    return;
  }
  if (position < 0) {
    status = store(*f, CFI_BAD_PARAMETER);
    return;
  }
  int32_t st = udSeek(f->os_slot, position);
  if (st < 0) {
    status = store(*f, st);
    return;
  }
  // For text and record channels a successful seek clears whatever error was stored, not just end
  // of file, so this can revive a channel that fm1320 would refuse.
  f->error_state = 0;
  status = 0;
}

void fm1311(const int32_t& chan, const int32_t position[2], int32_t& status) {
  // The second part is not limited to 0 to 511: 1 and 600 give 1112. The 64-bit sum lets the check
  // below catch large block numbers.
  int64_t at = static_cast<int64_t>(position[0]) * 512 + position[1];
  if (at < 0 || at > INT32_MAX) {
    status = CFI_BAD_PARAMETER;
    return;
  }
  fm1311a(chan, static_cast<int32_t>(at), status);
}

// Text lines.
void fm1110(const int32_t& chan, int32_t& length, char* buffer, int32_t& status) {
  // No room is passed in, so the caller's buffer must hold the channel's full line limit.
  read_line(chan, 2, length, buffer, INT32_MAX, status);
}

void fm1210(const int32_t& chan, const int32_t& length, const char* text, int32_t& status) {
  CfiFcb* f = line_channel(chan, 2, status);
  if (f == nullptr) return;
  // -1 is let through for fm1211, which passes it in place of a text length; lower values are
  // refused without marking the channel.
  if (length < -1) {
    status = CFI_BAD_PARAMETER;
    return;
  }
  int32_t st = udWrite(f->os_slot, length, text);
  status = st < 0 ? store(*f, st) : 0;
}

void fm_write_ended_line(const int32_t& chan, const int32_t& length, const char* text, int32_t& status) {
  CfiFcb* f = line_channel(chan, 2, status);
  if (f == nullptr) return;
  // Stricter than fm1210: neither 0 nor -1 is accepted.
  if (length < 1) {
    status = CFI_BAD_PARAMETER;
    return;
  }
  int32_t st = udWriteEnded(f->os_slot, length, text);
  status = st < 0 ? store(*f, st) : 0;
}

void fm1211(const int32_t& chan, int32_t& status) {
  static const char none = 0;
  fm1210(chan, -1, &none, status);
}

// Blocks of 512 bytes.
namespace {
CfiFcb* block_channel(int32_t chan, int32_t& status) {
  CfiFcb* f = cfi_channel(chan);
  if (f == nullptr || f->kind != 3) {
    status = CFI_FILE_NOT_OPEN;
    return nullptr;
  }
  // End of file does not block further calls, because the next transfer names its own block and
  // may well lie inside the file.
  if (f->error_state != 0 && f->error_state != CFI_END_OF_FILE) {
    status = f->error_state;
    return nullptr;
  }
  return f;
}

void block_in(const int32_t& chan, const int32_t& block, const int32_t& count, void* buffer,
              int32_t& status) {
  CfiFcb* f = block_channel(chan, status);
  if (f == nullptr) return;
  // count is in bytes, while block is in units of 512. The highest block accepted is 4194303,
  // since 4194304 * 512 no longer fits 32 bits.
  int64_t offset = static_cast<int64_t>(block) * 512;
  if (block < 0 || count < 0 || offset > INT32_MAX) {
    status = CFI_BAD_PARAMETER;
    return;
  }
  int32_t got = fmBlkRead(*f, static_cast<int32_t>(offset), count, static_cast<char*>(buffer));
  // A short read at the end of the file is success and status holds the bytes obtained. Getting
  // nothing for a nonzero request is turned into end of file.
  if (got == 0 && count > 0) got = store(*f, CFI_END_OF_FILE);
  status = got;
}

void block_out(const int32_t& chan, const int32_t& block, const int32_t& count, const void* buffer,
               int32_t& status) {
  CfiFcb* f = block_channel(chan, status);
  if (f == nullptr) return;
  int64_t offset = static_cast<int64_t>(block) * 512;
  if (block < 0 || count < 0 || offset > INT32_MAX) {
    status = CFI_BAD_PARAMETER;
    return;
  }
  if (f->access == 1) {
    status = CFI_NO_WRITE_ACCESS;
    return;
  }
  // Success gives status 0, not the byte count that block_in returns.
  status = fmBlkWrite(*f, static_cast<int32_t>(offset), count, static_cast<const char*>(buffer));
}
}  // namespace

void fm1120(const int32_t& chan, const int32_t& block, const int32_t& count, void* buffer, int32_t& status) {
  block_in(chan, block, count, buffer, status);
}
void fm1121(const int32_t& chan, const int32_t& block, const int32_t& count, void* buffer, int32_t& status) {
  block_in(chan, block, count, buffer, status);
}
void fm1220(const int32_t& chan, const int32_t& block, const int32_t& count, const void* buffer,
            int32_t& status) {
  block_out(chan, block, count, buffer, status);
}
void fm1221(const int32_t& chan, const int32_t& block, const int32_t& count, const void* buffer,
            int32_t& status) {
  block_out(chan, block, count, buffer, status);
}

// Records of a record channel.
void fm1130(const int32_t& chan, int32_t& length, std::span<char> buffer, int32_t& status) {
  // The size is capped before the cast, which would otherwise distort spans longer than INT32_MAX.
  // read_line then applies the channel's own limit as well.
  int32_t room = buffer.size() < static_cast<size_t>(INT32_MAX) ? static_cast<int32_t>(buffer.size()) : INT32_MAX;
  read_line(chan, 4, length, buffer.data(), room, status);
}

void fm1230(const int32_t& chan, const int32_t& length, const char* data, int32_t& status) {
  CfiFcb* f = line_channel(chan, 4, status);
  if (f == nullptr) return;
  if (f->access == 1) {
    status = CFI_NO_WRITE_ACCESS;
    return;
  }
  int32_t st = udWrite(f->os_slot, length, data);
  // A bad length is the caller's mistake and is returned without being stored, so the channel
  // stays usable. Other failures are stored and block later reads and writes.
  if (st == CFI_BAD_PARAMETER) {
    status = st;
    return;
  }
  status = st < 0 ? store(*f, st) : 0;
}
