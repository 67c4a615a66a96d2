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

#include <cstdint>
#include <cstdio>

#include "syss/cfix/cfi.h"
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

// Binary byte streams (element counts as given; no conversion).
void fm1103(const int32_t& chan, const int32_t& count, void* buffer, int32_t& status);
void fm1101(const int32_t& chan, const int32_t& count, void* buffer, int32_t& status);
void fm1203(const int32_t& chan, const int32_t& count, const void* buffer, int32_t& status);
void fm1201(const int32_t& chan, const int32_t& count, const void* buffer, int32_t& status);
void fm1320(const int32_t& chan, int32_t& status);
// Text lines.
void fm1110(const int32_t& chan, int32_t& length, char* buffer, int32_t& status);
void fm1210(const int32_t& chan, const int32_t& length, const char* text, int32_t& status);
void fm1211(const int32_t& chan, int32_t& status);

// Files and names.
void fm1500(const cmsg& name, const int32_t& type, int32_t& status);
void fm1510(const cmsg& name, const int32_t& type, int32_t& status);
void fm1511(const cmsg& name, const int32_t& type, int32_t& status);
void fm1520(const cmsg& name, const int32_t& type, const cmsg& new_name, int32_t& status);
void fm1530(const cmsg& directory, const int32_t& unused, int32_t& status);
void fm1540(const cmsg& name, const int32_t& type, const int32_t& value, int32_t& status);
void fm1541(const cmsg& name, const int32_t& type, const int32_t& value, int32_t& status);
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
