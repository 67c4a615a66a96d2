// File-channel layer: 20 numbered channels over the operating-system file layer. Every
// routine takes its arguments by reference and returns a status in its last argument
// (the open routines return the new channel number there on success). Names are counted
// strings of at most 132 characters.
//
// Access codes: 1 read, 2 create new, 3 replace through a temporary file, 4 append,
// 5 update, 6 print at close, 7 scratch (fm1000 also takes 101-107: the same without the
// machine-format handling). Close dispositions: 0 keep, 1-99 abandon; 100 and more the
// same without the machine-format handling.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <span>

#include "syss/cfix/cfi.h"
#include "syss/cfix/fcb.h"
#include "syss/cfix/os/ud.h"
#include "syss/shar/cmsg.h"

// Start, stop and options.
void fm1900(int32_t& status);
// Stops the layer: every channel still open is closed with abandon (a channel kept by
// fm1420 without). A second stop does nothing and leaves the status as it was.
void fm1901(int32_t& status);
void fm1901();
void fm1905(const int32_t& application_code, const int32_t& unused, int32_t& status);

// Opening and closing.
void fm1000(const cmsg& name, const int32_t& access, const int32_t& type, int32_t& chan);
void fm1010(const cmsg& name, const int32_t& access, const int32_t& type, int32_t& chan);
void fm1020(const cmsg& name, const int32_t& access, const int32_t& type, int32_t& chan);
void fm1030(const cmsg& name, const int32_t& access, const int32_t& type,
            const int32_t& record_length, int32_t& chan);
void fm1040(const cmsg& name, const int32_t& access, const int32_t& type,
            const int32_t& kind_word, FileHdr& header, int32_t& chan);
void fm1050(const int32_t& unused, int32_t& status);
void fm1060(const cmsg& directory, const int32_t& option, const int32_t& unused,
            const cmsg& pattern, int32_t& chan);
void fm1061(const int32_t& directory_chan, const cmsg& subdirectory, int32_t& chan);
void fm1400(int32_t& chan, const int32_t& disposition, int32_t& status);
void fm1410(int32_t& status);
void fm1420(const int32_t& chan, int32_t& status);
void fm1430(const int32_t& chan, const int32_t& blocks, int32_t& status);
// Inquiry: number items into `value`, items 10 and 11 into `text`, item 9 into `times`.
void fm1440(const int32_t& chan, const int32_t& item, int32_t& value, int32_t& status);
void fm1440(const int32_t& chan, const int32_t& item, cmsg& text, int32_t& status);
void fm1440(const int32_t& chan, const int32_t& item, int32_t times[6], int32_t& status);
void fm1441(const int32_t& chan, const int32_t& item, const int32_t& value, int32_t& status);

// Binary byte streams (element counts as given; the bytes are copied as they are).
// Reads: fm1100 count rounded up to 4 bytes, fm1100a to 2, fm1101 32-bit words, fm1102
// 64-bit words, fm1103 bytes, fm1104 32-bit integers, fm1106 32-bit reals, fm1107 16-bit
// halfwords. Writes fm1200... and skips fm1300... alike.
using FmCount = const int32_t&;
void fm1100(FmCount chan, FmCount count, void* buffer, int32_t& status);
// In place: the bytes of binary channel chan from its position on that its buffer already
// holds (within the file, and no error stored), for a reader that takes records where they
// lie. fm_buffered_run finds the channel once and gives the first of those bytes, their
// count (0 when none) and the channel's byte position, or false (nothing set) when chan is
// not an open binary channel without a stored error; fm_take_run then takes count of them
// (0 to available: the position moves past them, as a read of them would move it, and the
// run follows). Nothing else may use the channel between the two.
struct FmBufferedRun {
  const char* at = nullptr;
  int32_t available = 0;
  int32_t position = 0;
  void* channel = nullptr;  // the channel's control block
};
inline bool fm_buffered_run(int32_t chan, FmBufferedRun& run) {
  CfiFcb* f = cfi_channel(chan);
  if (f == nullptr || f->kind != 1 || f->error_state < 0) return false;
  // What a read of the next bytes finds in the buffer alone: no more than the file holds
  // from the position, nor than the buffer holds from its next byte.
  int64_t n = static_cast<int64_t>(f->file_size) - f->position;
  if (f->buffer_current < f->buffer_start) n = 0;
  else n = std::min<int64_t>(n, f->buffer_valid_end - f->buffer_current);
  run.at = f->buffer_current;
  run.available = static_cast<int32_t>(std::max<int64_t>(n, 0));
  run.position = f->position;
  run.channel = f;
  return true;
}
inline void fm_take_run(FmBufferedRun& run, int32_t count) {
  CfiFcb* f = static_cast<CfiFcb*>(run.channel);
  f->buffer_current += count;
  f->position += count;
  run.at += count;
  run.available -= count;
  run.position += count;
}
void fm1100a(FmCount chan, FmCount count, void* buffer, int32_t& status);
void fm1101(FmCount chan, FmCount count, void* buffer, int32_t& status);
void fm1102(FmCount chan, FmCount count, void* buffer, int32_t& status);
void fm1103(FmCount chan, FmCount count, void* buffer, int32_t& status);
void fm1104(FmCount chan, FmCount count, void* buffer, int32_t& status);
void fm1106(FmCount chan, FmCount count, void* buffer, int32_t& status);
void fm1107(FmCount chan, FmCount count, void* buffer, int32_t& status);
// Up to count bytes: the status is the number read, -23 when none remained.
void fm1109(FmCount chan, FmCount count, void* buffer, int32_t& status);
// Reads converted from the format of entry 1 of the machine-format table to the local one.
void fm1101u(FmCount chan, FmCount count, void* buffer, int32_t& status);
void fm1102u(FmCount chan, FmCount count, void* buffer, int32_t& status);
void fm1104u(FmCount chan, FmCount count, void* buffer, int32_t& status);
void fm1106u(FmCount chan, FmCount count, void* buffer, int32_t& status);
void fm1107u(FmCount chan, FmCount count, void* buffer, int32_t& status);
void fm1200(FmCount chan, FmCount count, const void* buffer, int32_t& status);
void fm1200a(FmCount chan, FmCount count, const void* buffer, int32_t& status);
void fm1201(FmCount chan, FmCount count, const void* buffer, int32_t& status);
void fm1202(FmCount chan, FmCount count, const void* buffer, int32_t& status);
void fm1203(FmCount chan, FmCount count, const void* buffer, int32_t& status);
void fm1204(FmCount chan, FmCount count, const void* buffer, int32_t& status);
void fm1206(FmCount chan, FmCount count, const void* buffer, int32_t& status);
void fm1207(FmCount chan, FmCount count, const void* buffer, int32_t& status);
// Writes converted in place from the local format to that of entry 1, then written.
void fm1201u(FmCount chan, FmCount count, void* buffer, int32_t& status);
void fm1202u(FmCount chan, FmCount count, void* buffer, int32_t& status);
void fm1204u(FmCount chan, FmCount count, void* buffer, int32_t& status);
void fm1206u(FmCount chan, FmCount count, void* buffer, int32_t& status);
void fm1207u(FmCount chan, FmCount count, void* buffer, int32_t& status);
void fm1300(FmCount chan, FmCount count, int32_t& status);
void fm1300a(FmCount chan, FmCount count, int32_t& status);
void fm1301(FmCount chan, FmCount count, int32_t& status);
void fm1302(FmCount chan, FmCount count, int32_t& status);
void fm1303(FmCount chan, FmCount count, int32_t& status);
void fm1304(FmCount chan, FmCount count, int32_t& status);
void fm1307(FmCount chan, FmCount count, int32_t& status);
// Length-prefixed records: an int32 byte count followed by the bytes (written padded to a
// multiple of 4). fm1105 takes records of at most 132 bytes (-162); fm1105a takes the
// record's count on entry as the room available.
void fm1205(FmCount chan, const void* record, int32_t& status);
void fm1105(FmCount chan, void* record, int32_t& status);
void fm1105a(FmCount chan, void* record, int32_t& status);

// Positions: byte position of a binary channel, stream position of text and record
// channels (record number for fixed records), 0 for a block channel. fm1310/fm1311 give
// and take it as block number (position / 512) and offset (position modulo 512).
void fm1310a(FmCount chan, int32_t& position, int32_t& status);
void fm1310(FmCount chan, int32_t position[2], int32_t& status);
void fm1311a(FmCount chan, FmCount position, int32_t& status);
void fm1311(FmCount chan, const int32_t position[2], int32_t& status);
void fm1320(FmCount chan, int32_t& status);

// Text lines.
void fm1110(FmCount chan, int32_t& length, char* buffer, int32_t& status);
void fm1210(FmCount chan, FmCount length, const char* text, int32_t& status);
void fm1211(FmCount chan, int32_t& status);
// As fm1210 for a line given with its line feed as its last byte, none of the others a NUL
// or a line feed: written in one go.
void fm_write_ended_line(FmCount chan, FmCount length, const char* text, int32_t& status);
// Room for an ended line of length bytes in a text channel's output buffer, as udLineRoom
// gives it: nullptr when the channel is not an open text channel without a stored error, or
// the buffer has not the room; fm_write_ended_line then writes the line (or tells why not).
inline UdFcb* fm_ended_line_room(int32_t chan, int32_t length, char*& at) {
  at = nullptr;
  const CfiFcb* f = cfi_channel(chan);
  if (f == nullptr || f->kind != 2 || f->error_state < 0) return nullptr;
  return udLineRoom(f->os_slot, length, at);
}

// Blocks of a block channel: count bytes at block x 512; the status is the count read.
void fm1120(FmCount chan, FmCount block, FmCount count, void* buffer, int32_t& status);
void fm1121(FmCount chan, FmCount block, FmCount count, void* buffer, int32_t& status);
void fm1220(FmCount chan, FmCount block, FmCount count, const void* buffer, int32_t& status);
void fm1221(FmCount chan, FmCount block, FmCount count, const void* buffer, int32_t& status);

// Records of a record channel (fixed length, or 4-digit length and the bytes). A read keeps
// at most the channel's line limit and at most the caller's buffer of a record (the rest of
// the record is passed over); its length is the number of bytes kept.
void fm1130(FmCount chan, int32_t& length, std::span<char> buffer, int32_t& status);
void fm1230(FmCount chan, FmCount length, const char* data, int32_t& status);

// Directory channels: the next entry (status 1 or 2 at the end of a listing opened with
// fm1061 or fm1060), and the full specification of an entry. Option word of fm1060: bit 1
// takes the pattern (names separated by commas) as a list of name patterns, bit 2 gives
// names and types only.
constexpr int32_t FM_DIR_PATTERNS = 1;
constexpr int32_t FM_DIR_NAMES_ONLY = 2;
void fm1160(FmCount chan, FileHdr& header, int32_t& status);
void fm1161(FmCount chan, const cmsg& name, cmsg& spec, int32_t& status);

// Files and names.
void fm1500(const cmsg& name, const int32_t& type, int32_t& status);
void fm1510(const cmsg& name, const int32_t& type, int32_t& status);
void fm1511(const cmsg& name, const int32_t& type, int32_t& status);
void fm1520(const cmsg& name, const int32_t& type, const cmsg& new_name, int32_t& status);
void fm1530(const cmsg& directory, const int32_t& unused, int32_t& status);
void fm1540(const cmsg& name, const int32_t& type, const int32_t& value, int32_t& status);
void fm1541(const cmsg& name, const int32_t& type, const int32_t& value, int32_t& status);
// A file's header record (mask in the header's valid-field bits: 0x80 format, 4 numeric
// field, 0x20 first text, 0x40 second text, 0x10 date from the product header of a part
// file, types 0-2 and 75); fm1551 changes the protection (2) and the product header fields.
void fm1550(const cmsg& name, const int32_t& type, const int32_t& mask, FileHdr& header, int32_t& status);
void fm1551(const cmsg& name, const int32_t& type, const int32_t& mask, const FileHdr& header,
            int32_t& status);
// One product-header field, read (write flag 0) or written: second text, machine format
// (cannot be written), numeric field, first text.
void fm1556(const cmsg& name, const int32_t& type, const int32_t& write, cmsg& value, int32_t& status);
void fm1557(const cmsg& name, const int32_t& type, const int32_t& write, int32_t& value, int32_t& status);
void fm1558(const cmsg& name, const int32_t& type, const int32_t& write, int32_t& value, int32_t& status);
void fm1559(const cmsg& name, const int32_t& type, const int32_t& write, cmsg& value, int32_t& status);
void fm2400(const cmsg& name, const int32_t& type, int32_t& release, int32_t& status);
void fm1600(const int32_t& number, cmsg& directory, int32_t& status);
void fm1610(const int32_t& number, const cmsg& directory, int32_t& status);
void fm1800(const cmsg& name, const int32_t& type, int32_t& status);
void fm1801(const cmsg& name, const int32_t& type, int32_t& status);
void fm1802(const cmsg& name, const int32_t& type, int32_t& status);
void fm1810(const cmsg& name, const int32_t& type, int32_t& type_out, int32_t& status);
void fm1811(cmsg& name, int32_t& status);
void fm1820(const cmsg& name, const int32_t& type, cmsg& spec, int32_t& status);
void fm1821(const cmsg& name, const int32_t& type, cmsg& spec, int32_t& status);
void fm1830(const cmsg& name, const int32_t& type, cmsg& result, int32_t& status);
void fm1831(const cmsg& name, const int32_t& type, cmsg& result, int32_t& status);
void fm1840(const cmsg& logical_name, const int32_t& type, cmsg& result, int32_t& status);
void fm1850(const cmsg& name, const int32_t& type, cmsg& result, int32_t& status);
void fm1860(const cmsg& directory, const int32_t& type, const cmsg& name, cmsg& result,
            int32_t& status);
void fm1861(const cmsg& name, const int32_t& type, cmsg& directory, cmsg& file,
            int32_t& status);
void fm1870(const int32_t& type, char tag[4]);
void fm1871(const char tag[4], int32_t& type);
void fm1872(const int32_t& type, int32_t& klass);

// Child programs. The argument list of the next child: fm2310 clears it, fm2320 appends a
// text (at most 130 characters), fm2330 a switch "-NAME:VALUE" ("-NAME" for an empty value).
void fm2310(int32_t& status);
void fm2320(const int32_t& unused, const cmsg& text, int32_t& status);
void fm2330(const cmsg& name, const cmsg& value, int32_t& status);
// mode = kind + 100 x how. Kind 1 a program in VNRX_ROOT_DIR, 2 in VNRX_USERFCN, 3 and 4 the
// program text (split at blanks), 5 an editor (the text, else VNRX_EDITOR, else "notepad").
// How 0 waits (exit status 1 when the low eight bits of the child's exit code are 0, else
// -1), 1 detaches (process id 0, not recorded), 2 returns at once. The argument text is not
// used. No shell is involved: each argument reaches the child as one argument.
void fm2300(const int32_t& mode, const cmsg& program, const cmsg& argument_text, int32_t& pid,
            int32_t& exit_status, int32_t& status);
void fm2301(const int32_t& pid, int32_t& status);
void fm2340(const int32_t& pid, int32_t& exit_status, int32_t& status);
void fm2341(const int32_t& pid, int32_t& count);
void fm2342(const int32_t& unused, int32_t& status);
void fm2350(const int32_t& value, int32_t& status);
void fm2351(const int32_t& pid, int32_t& value, int32_t& status);
void fm2360(const int32_t& unused, int32_t& answer);
void fm2361(const cmsg& name, int32_t& status);
void fm2370(int32_t& pid, int32_t& status);
// The number of entries of the argument list (the command's slot included).
int32_t FM_argument_count();
// Machine-format names: the name of entry 0-15 (64-79: entry - 64; else "????"), and the
// first entry whose name agrees with `name` over the shorter length (-182 and 0 for none).
void fm1873(const int32_t& index, cmsg& name);
void fm1874(const cmsg& name, int32_t& index, int32_t& status);

// Layer inquiries, settings and status texts.
void fm1920(const int32_t& item, int32_t& value, int32_t& status);
void fm1920(const int32_t& item, cmsg& text, int32_t& status);
void fm1921(const int32_t& item, const int32_t& value, int32_t& status);
void fm1921(const int32_t& item, const cmsg& text, int32_t& status);
void fm1925(const int32_t& number, int32_t& answer);
void fm1930(const int32_t& status, cmsg& text);
void fm1940(const int32_t& routine, const int32_t& value);

// Writes the list of the channels in use: "VN File Channels in use:" and a line for each.
using FmPrintFn = int (*)(FILE*, const char*, ...);
void FM_print_channel_users(FILE* stream, FmPrintFn print);
