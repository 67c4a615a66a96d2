// Operating-system file layer beneath the channel layer: file specifications, the
// logical directories, the OS file slots, directory listings, existence, deletion,
// renaming, unique names and the mapping of C-library errors to the layer's statuses.
//
// The layer stands where the C run time of another host stood and does what this host
// does: specifications are separated by '/', a '\' in a given name is a separator too,
// there are no drive letters and names are case-sensitive. Text files are written with
// LF line ends; on reading, a CR before the LF and a final Ctrl-Z are dropped.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "syss/mddi/posix.h"
#include "syss/shar/cmsg.h"

constexpr int UD_SLOTS = 20;
// Longest path kept for the fatal path (absolute form of a specification).
constexpr int UD_PATH_ROOM = 4096;

// Flags of udSetSpec.
constexpr int32_t UD_FULL = 0x0001;
constexpr int32_t UD_ADD_EXT = 0x0002;
constexpr int32_t UD_REMOVE_EXT = 0x0004;
constexpr int32_t UD_SPLIT = 0x0008;
constexpr int32_t UD_MERGE = 0x0010;
constexpr int32_t UD_EMPTY_OK = 0x0020;
constexpr int32_t UD_WILDCARDS = 0x0040;
constexpr int32_t UD_NUL = 0x0080;
constexpr int32_t UD_TYPE_FROM_EXT = 0x0100;
constexpr int32_t UD_NO_CASE = 0x0200;

// File-header record: what the layer reports of a file.
struct FileHdr {
  cmsg_n<32> entry;
  int32_t type;
  int32_t valid;
  int32_t record_length;
  int32_t size;
  int32_t numeric;
  cmsg_n<16> owner;
  cmsg_n<16> protection;
  int32_t times[6];  // creation or change, modification, access: day number, time of day
  int32_t machine_format;
  cmsg text1;
  cmsg text2;
};

// One OS slot.
struct UdFcb {
  int32_t kind;    // 1 binary, 2 text stream, 3 block, 4 record stream, 5 directory listing
  int32_t access;  // 1-7 (access 3 becomes 2 when the target did not exist)
  int32_t record_length;
  int32_t fd;
  FILE* stream;
  mddi::dir_listing* dir;
  void* patterns[2];
  cmsg spec;
  cmsg* second;  // temporary file (access 3) or spool file (access 6)
  int32_t standard;  // 1 when attached to standard input, output or error
  cmsg printer;      // access 6: the printer, may be empty
  char* stream_buffer;  // the buffer of a file's stream (kUdStreamBuffer bytes), or null
  // A text stream read line by line: its byte position, kept from the last position the C
  // library gave by the bytes each read took (text_known 1), so that noting the position of
  // every line (the ISO reader does) needs no system call. Any other use of the stream
  // forgets it.
  int64_t text_at;
  int32_t text_known;
  // The file the slot holds open (device and inode), and whether it is a regular file.
  uint64_t device, inode;
  int32_t regular;
  // A regular file opened for reading only and read in blocks: the run of the file read
  // ahead in one system call (kUdReadAhead bytes from read_ahead_at, read_ahead_valid of
  // them there), or null. The run is used only while no other slot of the process holds
  // the file open for writing and none was opened so since the run was read
  // (read_ahead_opens against the count of such opens): it then holds what this process's
  // slots wrote to the file (a writer outside the process, a child among them, is not seen).
  char* read_ahead;
  int64_t read_ahead_at;
  int32_t read_ahead_valid;
  uint32_t read_ahead_opens;
};
// The run a read-only block file is read ahead by: the channel layer reads a binary file
// 4096 bytes at a time, and a CL file of a million points is some twenty thousand of them.
constexpr int32_t kUdReadAhead = 256 * 1024;
// The buffer size of a file's stream: text files of a run (an NC program, a listing) run to
// many megabytes, and the default buffer would take sixteen times the system calls.
constexpr int32_t kUdStreamBuffer = 64 * 1024;

// What the fatal path must undo for a slot, in plain fixed storage so that the abandon
// routine can use it from a signal handler: the descriptor to close and the absolute path
// of the file to delete (a file being created, the temporary of a replacement, a spool file).
struct UdAbandon {
  int fd;        // -1 when none, or a descriptor that must stay open
  int stream;    // 1 when a C stream is over the descriptor
  int remove;    // 1 when `path` names a file to delete on abandon
  char path[UD_PATH_ROOM];
};
extern UdAbandon udAbandonTbl[UD_SLOTS];
extern UdFcb* udFcbTbl[UD_SLOTS];
extern UdFcb CFI_null_udfcb;

// Logical directories 1-5.
extern cmsg udDefSpc[5];

// Starting and stopping the layer.
int32_t udInit();
int32_t udTerm();
int32_t udDebug(int32_t routine);

// Specifications. `second` is the merge input or the split output (may be nullptr).
// Returns 0, 1 (wildcards), the type found (UD_TYPE_FROM_EXT) or -5.
int32_t udSetSpec(std::string_view name, int32_t type, int32_t flags, cmsg& result,
                  cmsg* second);
using UdSetSpecFn = int32_t (*)(std::string_view, int32_t, int32_t, cmsg&, cmsg*);
void udReplaceSetSpec(UdSetSpecFn fn);
int32_t udExpand(std::string_view name, int32_t type, cmsg& result);
int32_t udExten(std::string_view name, int32_t type, cmsg& result);
int32_t udNoexten(std::string_view name, int32_t type, cmsg& result);
int32_t udSplit(std::string_view name, int32_t type, cmsg& directory, cmsg& file);
int32_t udMerge(std::string_view directory, int32_t type, std::string_view name, cmsg& result);
int32_t udGlobl(std::string_view name, int32_t type, cmsg& result);
int32_t udSimple(std::string_view name, int32_t type, cmsg& result);
int32_t udValid(std::string_view name, int32_t type, int32_t level);
int32_t udGetType(std::string_view name, int32_t type);
// Resets the one-time look at MB_CHARS (tests).
void udResetMbChars();

// Logical directories.
int32_t udSetDef(int32_t number, std::string_view directory);
int32_t udGetDef(int32_t number, cmsg& directory);

// OS slots. mode = kind * 16 + access, bit 0x100 = do not read the file's attributes.
int32_t udOpen(std::string_view name, int32_t mode, int32_t type, FileHdr& hdr, cmsg& name_out);
int32_t udClose(int32_t slot, int32_t abandon);
// Text and record streams: one line or record (count, -23 at end of file, or a status);
// low-level files: up to size bytes at the current offset.
int32_t udRead(int32_t slot, int32_t size, char* buffer);
int32_t udWrite(int32_t slot, int32_t count, const char* data);
// A text line already ended: count bytes of which the last is its line feed and none of
// the others a NUL or a line feed, into a text stream in one write (other slots: as
// udWrite of the line without its line feed).
int32_t udWriteEnded(int32_t slot, int32_t count, const char* data);
// Where count bytes (count >= 1) go straight into the buffer of a text slot's stream, as
// putc_unlocked puts a character, or nullptr when the buffer has not that room (or the C
// library is not one whose buffer pointers are known). Bytes put there count as written
// only once udLineTaken takes them.
inline char* udStreamRoom(UdFcb& u, int32_t count) {
#ifdef __GLIBC__
  FILE* f = u.stream;
  // A stream not writing has no write pointer; a line-buffered one's is past its end.
  if (f->_IO_write_ptr == nullptr || f->_IO_write_end - f->_IO_write_ptr < count) return nullptr;
  return f->_IO_write_ptr;
#else
  (void)u;
  (void)count;
  return nullptr;
#endif
}
inline void udLineTaken(UdFcb& u, int32_t count) {
  u.text_known = 0;
#ifdef __GLIBC__
  u.stream->_IO_write_ptr += count;
#else
  (void)count;
#endif
}
// The text slot and its stream's room for count bytes (udStreamRoom), at nullptr for a slot
// that is no open text slot or a stream without that room: a line written there and taken
// (udLineTaken) is written as udWriteEnded writes it. Inline: every listing line looks its
// room up.
inline UdFcb* udLineRoom(int32_t slot, int32_t count, char*& at) {
  at = nullptr;
  if (slot < 0 || slot >= UD_SLOTS || count < 1) return nullptr;
  UdFcb* u = udFcbTbl[slot];  // null before the slots are first made ready
  if (u == nullptr || u == &CFI_null_udfcb || u->kind != 2) return nullptr;
  at = udStreamRoom(*u, count);
  return at != nullptr ? u : nullptr;
}
// Block transfers of low-level files at a file offset: the count moved, or a status.
int32_t udBlkRead(int32_t slot, int64_t offset, int32_t count, char* buffer);
int32_t udBlkWrite(int32_t slot, int64_t offset, int32_t count, const char* data);
int32_t udSeek(int32_t slot, int64_t offset);
int64_t udNote(int32_t slot);
// Marks the file of an open slot to be deleted by the fatal path.
void udAbandonDeletes(int32_t slot, std::string_view path);
// Closes every slot for the fatal path using only close() and unlink().
void udAbandonAll();

// Files.
int32_t udCheck(std::string_view name, int32_t type);
int32_t udDelete(std::string_view name, int32_t type);
int32_t udRename(std::string_view name, int32_t type, std::string_view new_name);
int32_t udCreDir(std::string_view name);
int32_t udGetHdr(std::string_view name, int32_t type, int32_t mask, FileHdr& hdr);
int32_t udUnique(cmsg& name);
int32_t udQuery(int32_t item, cmsg& value, int32_t& number);
int32_t udLogname(cmsg& name);
int32_t udChkPriv(int32_t row);
int32_t udMatch(std::string_view pattern, std::string_view name);

// Directory listings (slot kind 5).
int32_t udDirOpn(std::string_view directory, int32_t option, std::string_view pattern,
                 cmsg& name_out);
int32_t udDirCls(int32_t slot);
// The next entry of a listing (0), or 1 at its end.
int32_t udDirGet(int32_t slot, FileHdr& hdr);
// The full specification of an entry of a listing (of the listing's directory when empty).
int32_t udDirSpc(int32_t slot, std::string_view name, cmsg& out);

// Errors: a result of 0 or more is returned; a negative one maps errno to a status.
int32_t udSysErr(int32_t result);
int32_t udMapErrno(int error_number);
void udGetErr(cmsg& text);

// Further file routines of the layer.
// A listing of a subdirectory of an open listing, sharing the parent's patterns.
int32_t udDirOp2(int32_t slot, std::string_view subdirectory, cmsg& name_out);
// 1 creation or change, 2 modification, 3 access time of a file, as the C library's time.
int32_t udGetOSDate(std::string_view name, int32_t type, int32_t which, int64_t& time_out);
// The file's group and user ids (0 on this platform).
int32_t udGetOwner(std::string_view name, int32_t type, int32_t& group, int32_t& user);
// The twelve permission bits as four 4-bit groups (special, owner, group, other) and back.
int32_t udGetProt(std::string_view name, int32_t type, int32_t& protection);
int32_t udModProt(std::string_view name, int32_t type, int32_t protection);
// Mask bit 2: the permissions from the header's protection digits (octal); bits 1 and
// 0x80: -123.
int32_t udModHdr(std::string_view name, int32_t type, int32_t mask, const FileHdr& hdr);
int32_t udPurge(std::string_view name, int32_t type);
int32_t udCopy();
int32_t udReserve();
int32_t udUnreserve();
int32_t udModOwner();
int32_t udSetup();
// Symbolic links are followed by the system itself: the name is kept.
int32_t udResolveLink(std::string_view name, cmsg& out);
