// File-channel layer: the channel table, opening and closing channels, inquiries.
#include <cstring>

#include "syss/cfix/fcb.h"
#include "syss/cfix/fm.h"
#include "syss/error/error.h"
#include "syss/sm/sm.h"

// Keeps a table of channel numbers, each pointing to a control block or to the shared empty block
// CFI_nullfcb, which marks a free number. The file opens pass through fmOpen, which takes a number
// from fmAlcChn, fills a block and binds it to a slot of the ud layer; directory listings build
// their blocks themselves as kind 5. Everything is released through fmClose, reached from fm1400
// for one channel and from fmReset for many. An error stored in a block outlives the call that met
// it and decides how the close ends.
CfiFcb CFI_nullfcb{};
CfiFcb* fcbTbl[CFI_CHANNELS] = {};

namespace {

// Text longer than L_SPEC is cut to fit without a status; bytes past the new length keep their old
// content.
void put(cmsg& out, std::string_view s) {
  size_t n = s.size() > static_cast<size_t>(L_SPEC) ? L_SPEC : s.size();
  std::memcpy(out.chars, s.data(), n);
  out.length = static_cast<int32_t>(n);
}

// An empty name passes. Callers test this before view(), so that no view is built on a bad count.
bool valid_length(const cmsg& name) { return name.length >= 0 && name.length <= L_SPEC; }

// Only the last three digits count: 1021 % 1000 = 21, so type 1021 is treated like 21.
bool converted_type(int32_t type) {
  int32_t t = type % 1000;
  return t == 21 || t == 26 || t == 86 || t == 95 || t == 97;
}

// Releases memory and the number only, not the ud slot, so a caller holding an open slot must
// close that first.
void free_channel(int32_t chan) {
  CfiFcb* f = fcbTbl[chan];
  if (f != &CFI_nullfcb && f != nullptr) {
    if (f->buffer_start) SM_free(f->buffer_start);
    SM_free(f);
  }
  fcbTbl[chan] = &CFI_nullfcb;
}

}  // namespace

void fmInit() {
  cfiCom.prefix[0] = '$';
  cfiCom.prefix[1] = '!';
  cfiCom.prefix[2] = '>';
  // A value set before the start survives; only 0 is replaced. The loop below likewise fills null
  // entries only, leaving open channels in place.
  if (cfiCom.item13 == 0) cfiCom.item13 = 4;
  for (auto& e : fcbTbl)
    if (e == nullptr) e = &CFI_nullfcb;
}

void FM_print_channel_users(FILE* stream, FmPrintFn print) {
  if (stream == nullptr || print == nullptr) return;
  print(stream, "VN File Channels in use:\n");
  for (int32_t i = 0; i < CFI_CHANNELS; ++i) {
    CfiFcb* f = cfi_channel(i);
    if (f == nullptr) continue;
    print(stream, "Channel %d '%.*s'\n", i, f->name.length, f->name.chars);
    // The name given at the open is shown only where it differs from the resolved one.
    if (f->name.view() != f->name_as_opened.view())
      print(stream, "          ['%.*s']\n", f->name_as_opened.length, f->name_as_opened.chars);
  }
}

// Returns the lowest free number but does not reserve it: until the caller stores a block in
// fcbTbl, a second call gives the same number. The first use starts the layer, and a failed start
// is returned in place of a channel.
int32_t fmAlcChn() {
  if (!(cfiCom.flags & CFI_STARTED)) {
    int32_t st = 0;
    fm1905(2, 0, st);
    if (st < 0) return st;
  }
  for (int32_t i = 0; i < CFI_CHANNELS; ++i)
    if (fcbTbl[i] == &CFI_nullfcb || fcbTbl[i] == nullptr) return i;
  FM_print_channel_users(ERROR_system_log, std::fprintf);
  return CFI_TOO_MANY_FILES_OPEN;
}

int32_t fmOpen(const cmsg& name, int32_t access, int32_t type, int32_t kind_word, FileHdr& hdr) {
  // The low four bits select the kind and the whole word goes on to udOpen. With kind_word 17 and
  // access 4 the kind is 1 and the mode passed is 17 x 16 + 4 = 276. Kind 5, the directory kind,
  // cannot be opened here.
  int32_t kind = kind_word % 16;
  if (access < 1 || access > 7 || kind < 1 || kind > 4) return CFI_INVALID_OPEN_MODE;
  if (!valid_length(name)) return CFI_FILESPEC_OUT_OF_RANGE;
  int32_t chan = fmAlcChn();
  if (chan < 0) return chan;
  auto* f = static_cast<CfiFcb*>(SM_alloc_persistent(sizeof(CfiFcb)));
  std::memset(static_cast<void*>(f), 0, sizeof *f);
  f->kind = kind;
  f->channel = chan;
  f->origin = 2;
  f->access = access;
  f->reserved1 = -1;
  f->constant = 105;
  f->record_length = 512;
  f->flags = access != 1 ? FCB_WRITE : 0;
  f->max_line = CFI_DEFAULT_LINE;
  f->os_slot = -1;
  f->parent_channel = -1;
  f->reserved2 = -1;
  fcbTbl[chan] = f;
  if (kind == 1) {
    f->buffer_size = CFI_BINARY_BUFFER;
    f->buffer_start = static_cast<char*>(SM_alloc_persistent(CFI_BINARY_BUFFER));
    // Current and valid end coincide, so the buffer starts out holding nothing and fm_buffered_run
    // reports 0 bytes.
    f->buffer_current = f->buffer_valid_end = f->buffer_start;
    f->buffer_end = f->buffer_start + CFI_BINARY_BUFFER;
  }
  cmsg name_out;
  int32_t slot = udOpen(name.view(), kind_word * 16 + access, type % 1000, hdr, name_out);
  // The block is already in the table, so a failed open must give back the number and the memory.
  if (slot < 0) {
    free_channel(chan);
    return slot;
  }
  f->os_slot = slot;
  // udOpen may have changed hdr, so size, type and record length are taken from it only now.
  f->file_size = hdr.size;
  f->file_type = hdr.type;
  f->record_length = hdr.record_length;
  // Only text and record channels take their line limit from a positive record length: a record
  // channel with 80 gets 80, a text channel with -1 the default.
  f->max_line = hdr.record_length > 0 && kind != 1 && kind != 3 ? hdr.record_length : CFI_DEFAULT_LINE;
  std::memcpy(f->times, hdr.times, sizeof f->times);
  f->name = name_out;
  put(f->name_as_opened, name.view());
  if (kind == 1 && access == 4) {
    // Appending: every write goes to the end of the file.
    f->position = f->buffer_position = f->file_size;
  }
  return chan;
}

int32_t fmClose(int32_t chan, int32_t abandon) {
  CfiFcb* f = cfi_channel(chan);
  if (f == nullptr) return CFI_FILE_NOT_OPEN;
  if (f->kind == 5) {
    // Sub-listings find their parent by number. They are closed first, recursively, since a reused
    // number would otherwise attach them to an unrelated channel.
    for (int32_t i = 0; i < CFI_CHANNELS; ++i)
      if (CfiFcb* s = cfi_channel(i); s && s->kind == 5 && s->parent_channel == chan) fmClose(i, 1);
  }
  // Flushed before error_state is examined, so that an error stored by the flush still turns the
  // close into an abandon.
  if (f->kind == 1 && !abandon) fmFlush(*f);
  // A channel closed here rather than by fm1400 (a stop or reset of the layer) leaves the
  // conversion list too; a local copy it was reading is deleted.
  cmsg copy;
  bool delete_copy = machine_format_drop(chan, copy);
  // Having read to the end is no failure: such a channel can still be kept and closes with status
  // 0.
  bool bad = f->error_state < 0 && f->error_state != CFI_END_OF_FILE;
  int32_t st = f->os_slot >= 0 ? udClose(f->os_slot, (abandon || bad) ? 1 : 0) : 0;
  int32_t stored = bad ? f->error_state : 0;
  free_channel(chan);
  // The copy is deleted only after its channel is closed. The result of the deletion does not
  // affect the status.
  if (delete_copy) udDelete(copy.view(), 0);
  // A failure of the close itself takes precedence over the error stored earlier.
  return st < 0 ? st : stored;
}

// Mode 1 also closes kept channels, without abandon; other modes leave them open.
void fmReset(int32_t mode) {
  for (int32_t i = 0; i < CFI_CHANNELS; ++i) {
    // Looked up afresh on each turn, because closing a directory may already have closed later
    // channels.
    CfiFcb* f = cfi_channel(i);
    if (f == nullptr) continue;
    if (f->flags & FCB_KEPT) {
      if (mode == 1) fmClose(i, 0);
    } else {
      fmClose(i, 1);
    }
  }
}

// Bypasses fmClose: nothing is flushed here and no table entry is freed.
void cfi_abandon_all() { udAbandonAll(); }

void fm1040(const cmsg& name, const int32_t& access, const int32_t& type,
            const int32_t& kind_word, FileHdr& header, int32_t& chan) {
  chan = fmOpen(name, access, type, kind_word, header);
}

void fm1000(const cmsg& name, const int32_t& access, const int32_t& type, int32_t& chan) {
  int32_t a = access;
  bool convert = a < 100;
  if (!convert) a %= 100;
  // Access 4 with type 21 tries the conversion first and falls through to a plain open when that
  // declines; access 104 becomes 4 and skips it. Access 100 becomes 0, which fmOpen rejects.
  if (convert && converted_type(type) && machine_format_open(name, a, type, chan)) return;
  FileHdr hdr{};
  hdr.record_length = 512;
  chan = fmOpen(name, a, type, 1, hdr);
}

void fm1010(const cmsg& name, const int32_t& access, const int32_t& type, int32_t& chan) {
  FileHdr hdr{};
  hdr.record_length = -1;
  chan = fmOpen(name, access, type, 2, hdr);
}

void fm1020(const cmsg& name, const int32_t& access, const int32_t& type, int32_t& chan) {
  FileHdr hdr{};
  hdr.record_length = 512;
  chan = fmOpen(name, access, type, 3, hdr);
}

void fm1030(const cmsg& name, const int32_t& access, const int32_t& type,
            const int32_t& record_length, int32_t& chan) {
  if (record_length < 0) {
    chan = CFI_BAD_PARAMETER;
    return;
  }
  FileHdr hdr{};
  hdr.record_length = record_length;
  chan = fmOpen(name, access, type, 4, hdr);
}

void fm1050(const int32_t&, int32_t& status) { status = CFI_INVALID_REQUEST; }

void fm1060(const cmsg& directory, const int32_t& option, const int32_t&, const cmsg& pattern,
            int32_t& chan) {
  if (!valid_length(directory)) {
    chan = CFI_FILESPEC_OUT_OF_RANGE;
    return;
  }
  if (pattern.length < 0 || pattern.length > 30) {
    chan = CFI_FILENAME_OUT_OF_RANGE;
    return;
  }
  int32_t c = fmAlcChn();
  if (c < 0) {
    chan = c;
    return;
  }
  cmsg name_out;
  // No block exists yet, so a failed open has nothing to undo.
  int32_t slot = udDirOpn(directory.view(), option, pattern.view(), name_out);
  if (slot < 0) {
    chan = slot;
    return;
  }
  auto* f = static_cast<CfiFcb*>(SM_alloc_persistent(sizeof(CfiFcb)));
  std::memset(static_cast<void*>(f), 0, sizeof *f);
  f->kind = 5;
  f->channel = c;
  f->origin = 2;
  // The option word is kept in access, where fm1160 tests it for names only.
  f->access = option;
  f->file_type = 100;
  f->reserved1 = f->reserved2 = -1;
  f->constant = 105;
  f->record_length = -1;
  f->max_line = CFI_DEFAULT_LINE;
  f->os_slot = slot;
  f->parent_channel = -1;
  f->name = name_out;
  put(f->name_as_opened, directory.view());
  fcbTbl[c] = f;
  chan = c;
}

void fm1061(const int32_t& directory_chan, const cmsg& subdirectory, int32_t& chan) {
  CfiFcb* parent = cfi_channel(directory_chan);
  if (parent == nullptr || parent->kind != 5) {
    chan = CFI_FILE_NOT_OPEN;
    return;
  }
  if (!valid_length(subdirectory)) {
    chan = CFI_FILESPEC_OUT_OF_RANGE;
    return;
  }
  int32_t c = fmAlcChn();
  if (c < 0) {
    chan = c;
    return;
  }
  cmsg name_out;
  int32_t slot = udDirOp2(parent->os_slot, subdirectory.view(), name_out);
  if (slot < 0) {
    chan = slot;
    return;
  }
  auto* f = static_cast<CfiFcb*>(SM_alloc_persistent(sizeof(CfiFcb)));
  // Copying the parent hands down its option word and its flags, including the kept mark.
  std::memcpy(static_cast<void*>(f), parent, sizeof *f);
  f->channel = c;
  f->os_slot = slot;
  f->parent_channel = directory_chan;
  // The parent may already be at its end; a copied end status would stop the new listing before
  // its first entry.
  f->error_state = 0;
  f->name = name_out;
  f->name_as_opened.length = 0;
  fcbTbl[c] = f;
  chan = c;
}

void fm1400(int32_t& chan, const int32_t& disposition, int32_t& status) {
  if (cfi_channel(chan) == nullptr) {
    status = CFI_FILE_NOT_OPEN;
    return;
  }
  int32_t c = chan;
  // The caller's number is cleared even if the close then fails, as fmClose frees the channel
  // either way.
  chan = -1;
  int32_t d = disposition;
  if (d >= 100) {
    // 100 keeps and 101 abandons, both without asking machine_format_close.
    status = fmClose(c, d % 100 != 0);
    return;
  }
  if (machine_format_close(c, d, status)) return;
  status = fmClose(c, d != 0);
}

void fm1410(int32_t& status) {
  fmReset(0);
  status = 0;
}

// The mark spares the channel from fm1410.
void fm1420(const int32_t& chan, int32_t& status) {
  CfiFcb* f = cfi_channel(chan);
  if (f == nullptr) {
    status = CFI_FILE_NOT_OPEN;
    return;
  }
  f->flags |= FCB_KEPT;
  status = 0;
}

void fm1430(const int32_t& chan, const int32_t& blocks, int32_t& status) {
  CfiFcb* f = cfi_channel(chan);
  if (f == nullptr || f->kind != 1) {
    status = CFI_FILE_NOT_OPEN;
    return;
  }
  // The buffer can be replaced only while it is unused, since its contents are not carried over.
  if (f->os_position != 0 || f->buffer_valid_end != f->buffer_start || (f->flags & FCB_DIRTY)) {
    status = CFI_INVALID_REQUEST;
    return;
  }
  if (blocks < 1 || blocks > 16) {
    status = CFI_BAD_PARAMETER;
    return;
  }
  int32_t size = blocks * 512;
  // The buffer only grows: 16 blocks ask for 8192 bytes, and a request no larger than the present
  // size succeeds without change.
  if (size > f->buffer_size) {
    SM_free(f->buffer_start);
    f->buffer_start = static_cast<char*>(SM_alloc_persistent(size));
    f->buffer_size = size;
    f->buffer_current = f->buffer_valid_end = f->buffer_start;
    f->buffer_end = f->buffer_start + size;
  }
  status = 0;
}

void fm1440(const int32_t& chan, const int32_t& item, int32_t& value, int32_t& status) {
  CfiFcb* f = cfi_channel(chan);
  if (f == nullptr) {
    status = CFI_FILE_NOT_OPEN;
    return;
  }
  status = 0;
  switch (item) {
    case 1: value = f->file_type; break;
    case 2: value = f->origin; break;
    case 3: value = f->kind; break;
    case 4: value = f->constant; break;
    case 5: value = f->error_state; break;
    case 6: value = f->file_size; break;
    case 7: value = f->record_length; break;
    case 8: value = f->max_line; break;
    // The product header of a part file: its machine format and its release.
    case 13: {
      FileHdr h{};
      int32_t st = udModPrtHdr(chan, 1, 0, h);
      // On failure value is left as it was.
      if (st < 0) status = st;
      else value = h.machine_format;
      break;
    }
    case 14: {
      int32_t st = udGetRelNo(chan, value);
      if (st < 0) status = st;
      break;
    }
    default: status = CFI_BAD_PARAMETER;
  }
}

void fm1440(const int32_t& chan, const int32_t& item, cmsg& text, int32_t& status) {
  CfiFcb* f = cfi_channel(chan);
  if (f == nullptr) {
    status = CFI_FILE_NOT_OPEN;
    return;
  }
  status = 0;
  if (item == 10) text = f->name;
  else if (item == 11) text = f->name_as_opened;
  else status = CFI_BAD_PARAMETER;
}

void fm1440(const int32_t& chan, const int32_t& item, int32_t times[6], int32_t& status) {
  CfiFcb* f = cfi_channel(chan);
  if (f == nullptr) {
    status = CFI_FILE_NOT_OPEN;
    return;
  }
  if (item != 9) {
    status = CFI_BAD_PARAMETER;
    return;
  }
  std::memcpy(times, f->times, sizeof f->times);
  status = 0;
}

void fm1441(const int32_t& chan, const int32_t& item, const int32_t& value, int32_t& status) {
  CfiFcb* f = cfi_channel(chan);
  if (f == nullptr) {
    status = CFI_FILE_NOT_OPEN;
    return;
  }
  status = 0;
  switch (item) {
    // Storing 0 clears a remembered error, so a later close no longer abandons because of it; on a
    // directory channel it lifts the remembered end.
    case 5: f->error_state = value; break;
    case 8:
      if (value <= 0) status = CFI_BAD_PARAMETER;
      else f->max_line = value;
      break;
    // The value is ignored: this item can only set the flag.
    case 12: f->flags |= FCB_KEEP_LAST_BLOCK; break;
    default: status = CFI_BAD_PARAMETER;
  }
}

void fm1160(const int32_t& chan, FileHdr& header, int32_t& status) {
  CfiFcb* f = cfi_channel(chan);
  if (f == nullptr || f->kind != 5) {
    status = CFI_FILE_NOT_OPEN;
    return;
  }
  // The end of a listing sticks: 1 for a sub-listing, 2 for a top listing.
  if (f->error_state != 0) {
    status = f->error_state;
    return;
  }
  int32_t st = udDirGet(f->os_slot, header);
  if (st == 0 && header.type == 2 && !(f->access & FM_DIR_NAMES_ONLY)) {
    cmsg spec;
    // The entry alone is not enough to open the file, so its full specification is built first. If
    // that fails, the entry is still returned, without product header fields.
    if (udDirSpc(f->os_slot, header.entry.view(), spec) == 0) cfi_read_product_header(spec, 2, header);
  }
  if (st == 1) {
    // The stored end is positive, so fmClose does not take it for an error.
    f->error_state = f->parent_channel >= 0 ? 1 : 2;
    st = f->error_state;
  } else if (st < 0) {
    f->error_state = st;
  }
  status = st;
}

void fm1161(const int32_t& chan, const cmsg& name, cmsg& spec, int32_t& status) {
  CfiFcb* f = cfi_channel(chan);
  if (f == nullptr || f->kind != 5) {
    status = CFI_FILE_NOT_OPEN;
    return;
  }
  if (!valid_length(name)) {
    status = CFI_FILESPEC_OUT_OF_RANGE;
    return;
  }
  int32_t st = udDirSpc(f->os_slot, name.view(), spec);
  // Positive results are reported as 0. The stored listing state is not consulted, so this also
  // works after the end.
  status = st < 0 ? st : 0;
}
