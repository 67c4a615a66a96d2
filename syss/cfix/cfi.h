// File-channel layer: shared state of the channel routines and of the operating-system
// layer beneath them (the layer's options, the file-type table, the status codes).
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>

#include "syss/shar/cmsg.h"

// Status codes of the layer that other modules test.
constexpr int32_t CFI_FILE_NOT_FOUND = -1;
constexpr int32_t CFI_FILE_ALREADY_EXISTS = -4;
constexpr int32_t CFI_INVALID_FILE_NAME = -5;
constexpr int32_t CFI_CANNOT_SET_DIRECTORY = -7;
constexpr int32_t CFI_NO_READ_ACCESS = -9;
constexpr int32_t CFI_NO_WRITE_ACCESS = -10;
constexpr int32_t CFI_FILE_NOT_OPEN = -14;
constexpr int32_t CFI_NOT_A_DIRECTORY = -21;
constexpr int32_t CFI_TOO_MANY_FILES_OPEN = -22;
constexpr int32_t CFI_END_OF_FILE = -23;
constexpr int32_t CFI_INVALID_STRING_LENGTH = -37;
constexpr int32_t CFI_INVALID_FILE_FORMAT = -38;
constexpr int32_t CFI_DIRECTORY_NOT_FOUND = -42;
constexpr int32_t CFI_SYSTEM_ERROR = -59;
constexpr int32_t CFI_CONVERSION_ERROR = -96;
constexpr int32_t CFI_DISK_FULL = -120;
constexpr int32_t CFI_BAD_PARAMETER = -121;
constexpr int32_t CFI_OUT_OF_MEMORY = -122;
constexpr int32_t CFI_INVALID_REQUEST = -123;
constexpr int32_t CFI_NOT_A_PART_FILE = -150;
constexpr int32_t CFI_UNEXPECTED_EOF = -157;
constexpr int32_t CFI_RECORD_TOO_LONG = -162;
constexpr int32_t CFI_FILENAME_OUT_OF_RANGE = -171;
constexpr int32_t CFI_FILESPEC_OUT_OF_RANGE = -172;
constexpr int32_t CFI_INVALID_OPEN_MODE = -174;
constexpr int32_t CFI_CANNOT_GET_PROCESS_ID = -178;
constexpr int32_t CFI_CANNOT_SET_RETURN_STATUS = -179;
constexpr int32_t CFI_CANNOT_GET_RETURN_STATUS = -180;
constexpr int32_t CFI_OPERATION_FAILED = -181;
constexpr int32_t CFI_ILLEGAL_FORMAT = -182;
constexpr int32_t CFI_PRE_V9_PART_FILE = -183;

// Base of the layer's error numbers: status -n is error number 1020000 + n.
constexpr int32_t CFI_ERROR_BASE = 1020000;

constexpr int CFI_CHANNELS = 20;

// Option flags of the layer.
constexpr int16_t CFI_STARTED = 0x4;
constexpr int16_t CFI_OSEDIT = 0x10;
constexpr int16_t CFI_FLAG19 = 0x20;
constexpr int16_t CFI_UPPER = 0x40;
constexpr int16_t CFI_LOWER = 0x80;
constexpr int16_t CFI_HINAME = 0x100;
constexpr int16_t CFI_LONAME = 0x200;
constexpr int16_t CFI_CASE_OPTIONS = CFI_UPPER | CFI_LOWER | CFI_HINAME | CFI_LONAME;

// Options and state of the layer.
struct CfiCom {
  int16_t application_code;
  int16_t debug_routine;
  int16_t flags;
  int16_t purge_count;
  int16_t item13;
  cmsg item15;
  char prefix[3];
  int32_t last_system_error;
};
extern CfiCom cfiCom;

// One row of the file-type table: tag (4 characters), default extension (3; blank for
// none) and class (0 binary, 1 text, 2 directory or volume).
struct FmtRow {
  char tag[5];
  char ext[4];
  int32_t klass;
};
constexpr int CFI_FILE_TYPES = 129;
extern const std::array<FmtRow, CFI_FILE_TYPES> fmtTbl;

// The row of a type (types outside 0-128 count as 0).
const FmtRow& cfi_type_row(int32_t type);
// The default extension of a type without its padding ("" when it has none).
int cfi_type_extension(int32_t type, char out[4]);

// Reads VNRX_OPTION into the options (start of the layer).
void cfi_read_options();
