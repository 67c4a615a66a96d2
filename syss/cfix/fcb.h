// File-channel layer: the channel control block and the channel table (internal to the
// layer's own modules).
#pragma once

#include <cstdint>

#include "syss/cfix/cfi.h"
#include "syss/cfix/os/ud.h"
#include "syss/shar/cmsg.h"

// Flag bits of a channel.
constexpr int32_t FCB_DIRTY = 0x2;
constexpr int32_t FCB_WRITE = 0x4;
constexpr int32_t FCB_KEPT = 0x8;
constexpr int32_t FCB_KEEP_LAST_BLOCK = 0x20;

constexpr int32_t CFI_BINARY_BUFFER = 4096;
constexpr int32_t CFI_DEFAULT_LINE = 132;

// Channel control block. The buffer addresses describe the binary stream buffer: its
// first byte, the next byte to transfer, one past its last byte, one past the last byte
// that holds file data.
struct CfiFcb {
  int32_t kind;  // 0 free, 1 binary, 2 text, 3 blocks of 512 bytes, 4 records, 5 directory
  int32_t channel;
  int32_t origin;
  int32_t access;
  int32_t file_type;
  int32_t reserved1;
  int32_t constant;
  int32_t record_length;
  int32_t flags;
  char* buffer_start;
  char* buffer_current;
  char* buffer_end;
  char* buffer_valid_end;
  int32_t buffer_size;
  int32_t max_line;
  int32_t os_slot;
  int32_t position;
  int32_t buffer_position;
  int32_t os_position;
  int32_t file_size;
  int32_t error_state;
  void* pattern_list;
  int32_t parent_channel;
  int32_t reserved2;
  int32_t times[6];
  cmsg name;
  cmsg name_as_opened;
};

extern CfiFcb CFI_nullfcb;
extern CfiFcb* fcbTbl[CFI_CHANNELS];

// The open channel `chan`, or nullptr (channel outside 0-19 or free). Inline: every
// transfer of the layer looks its channel up.
inline CfiFcb* cfi_channel(int32_t chan) {
  if (chan < 0 || chan >= CFI_CHANNELS) return nullptr;
  CfiFcb* f = fcbTbl[chan];
  if (f == nullptr || f == &CFI_nullfcb || f->kind == 0) return nullptr;
  return f;
}
// Points the 20 entries at the null control block.
void fmInit();
// Takes the lowest free channel (starting the layer first when needed).
int32_t fmAlcChn();
int32_t fmOpen(const cmsg& name, int32_t access, int32_t type, int32_t kind_word, FileHdr& hdr);
int32_t fmClose(int32_t chan, int32_t abandon);
// Closes the open channels: mode 0 leaves the kept ones open, mode 1 closes them with keep.
void fmReset(int32_t mode);
int32_t fmFlush(CfiFcb& f);
int32_t fmRead(CfiFcb& f, int32_t count, char* dest);
int32_t fmWrite(CfiFcb& f, int32_t count, const char* src);
int32_t fmSeek(CfiFcb& f, int32_t position);
int32_t fmSkip(CfiFcb& f, int64_t count);
// Transfers at a file offset beside the buffer (block channels): the count read, or a status.
int32_t fmBlkRead(CfiFcb& f, int32_t offset, int32_t count, char* data);
int32_t fmBlkWrite(CfiFcb& f, int32_t offset, int32_t count, const char* data);
// Machine-format handling of binary CL files and machine data files (types 21, 26, 86,
// 95, 97) when VNRX_MACHINE_FORMAT names a foreign format. The open answers true when it
// has done the open itself (channel or status in `chan`); the close answers true when the
// channel was one of its own and it has closed it (status in `status`).
bool machine_format_open(const cmsg& name, int32_t access, int32_t type, int32_t& chan);
bool machine_format_close(int32_t chan, int32_t disposition, int32_t& status);
// Takes a channel out of the conversion list; true when it was reading a local copy, whose
// name is then in `copy`.
bool machine_format_drop(int32_t chan, cmsg& copy);
// The product header of a part file on a binary channel: the fields of the mask (1 format,
// 2 numeric field, 4 first text, 8 second text, 0x10 date) read into or written from the
// file header; the channel's position is kept. -150 not a part file, -183 a pre-V9 file,
// -181 a failed field transfer.
int32_t udModPrtHdr(int32_t chan, int32_t mask, int32_t write, FileHdr& hdr);
int32_t udGetRelNo(int32_t chan, int32_t& release);
// Reads every product-header field of a file into `header` when it has a header.
void cfi_read_product_header(const cmsg& spec, int32_t type, FileHdr& header);
// The fatal path: every channel is abandoned with async-signal-safe calls only.
void cfi_abandon_all();
// The fatal path: every child program started to be waited for and still running is asked
// to end (termination signal) and waited for, and killed when it has not ended within two
// seconds; async-signal-safe.
void cfi_stop_children();
