// The tape translator: MCD text (NC text in code-string notation) punched into tape images,
// tape images turned back into text, a punched tape verified against a text file, and the
// tape punch and reader devices.
//
// A tape image holds one byte a tape row (bit 0 the first track), no header, the frames of
// all lines in line order, padded with fill rows to a multiple of four bytes. Code sets:
// 1 EIA (odd parity), 2 ISO (even parity), 3 seven-bit ASCII; 0 asks the punch to find the
// code from the text.
//
// Names are counted strings (std::string_view, trailing blanks not significant); the image
// and device arguments are blank-padded texts whose size is their declared length.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

constexpr int32_t kCodeDetect = 0;
constexpr int32_t kCodeEia = 1;
constexpr int32_t kCodeIso = 2;
constexpr int32_t kCodeSevenBit = 3;

// The longest MCD text line, and the room for the frames of one line.
constexpr int32_t kMcdLineLength = 132;
constexpr int32_t kFrameRoom = 264;

// ---- Punching (MCD text to tape image)

// The end-of-block screen that punch shows when neither the machine data nor the text names
// the tape code. It belongs to the generator, above this layer; the program that links the
// punch connects it. Unconnected, nothing is asked and the code is taken from the
// tape-code items as they stand (ISO when none is set).
struct TapeScreens {
  void (*end_of_block)() = nullptr;
};
extern TapeScreens tape_screens;

// Turns the MCD text file into a tape image. Mode 1 punches it on the punch named by output,
// 2 writes the image named by output, 3 and 4 the same in seven-bit code. Failures are told
// on the console; an image is kept only when it is complete.
void punch(std::string_view text_name, std::string_view output, int32_t mode);
// Translates line(1..length) into frames; count receives their number. With code set 0 the
// line is first searched for the code set (its last ">" closing "EOB" gives EIA, "LF" or
// "CR" ISO); when it decides nothing, code_set stays 0 and no frames are made.
void xlanc(std::string_view line, std::span<uint8_t, kFrameRoom> frames, int32_t& count,
           int32_t& code_set, int32_t length);
// Deletes the named file (no default extension); a failure is told unless L(694).
void delvn(std::string_view name);

// ---- Tape image to text

// Sources of xlnca.
constexpr int32_t kFromReader = 1;
constexpr int32_t kFromImage = 2;
constexpr int32_t kFromImageVerified = 3;

// Converts a tape (source 1, input the reader device name) or a tape image (sources 2 and 3,
// input the image name) into the MCD text file, in code_set; code_set is handed back changed
// when the frames show another code.
void xlnca(std::string_view text_name, std::string_view input, int32_t& code_set, int32_t source);

// The text line being built: its characters, the position of the next one (1 for an empty
// line) and the text file it goes to.
struct TapeTextLine {
  static constexpr int32_t kRoom = 150;
  char text[kRoom] = {};
  int32_t next = 1;
  int32_t channel = -1;
  bool cr_pending = false;  // seven-bit: the line ended with a CR that waits for its LF
};
// Append one frame in EIA, ISO and seven-bit code, ending the line where the code's rules
// say so.
void xleia(TapeTextLine& line, int32_t frame);
void xliso(TapeTextLine& line, int32_t frame);
void xlasc(TapeTextLine& line, int32_t frame);
// Writes the line out and starts an empty one.
void end_text_line(TapeTextLine& line);
// "<", the three octal digits of value and ">"; "<NUL>" outside 0 to 255.
void xloct(int32_t value, std::span<char, 5> out);
// Writes text(1..count) as one line, trailing blanks dropped; a failure is told.
void xwrite(int32_t channel, std::string_view text, int32_t count);

// ---- Verification

// Checks the tape text file (the tape as read) against the MCD text file it was punched
// from, block by block, and tells the verdict. Deletes its scratch files and the tape text.
void vftape(std::string_view compared_name, std::string_view tape_text_name, int32_t code_set);
// Unpacks count words into characters, four a word in byte order; count becomes the number
// of characters.
void xnulch(std::span<const int32_t> words, int32_t& count, std::span<char> text);

// ---- Punch and reader devices

constexpr int32_t kDeviceNameLength = 24;
constexpr int32_t kReaderWords = 15;

// The device names: "VNPTR" on VMS, "/dev/ptp" on Unix, blank elsewhere.
void setdev(std::span<char, kDeviceNameLength> punch_device,
            std::span<char, kDeviceNameLength> reader_device);
// Opens the punch or the reader; a handle of -1 when it cannot be opened (told).
void ptpopn(int32_t& handle, std::string_view device);
void ptpcls(int32_t& handle);
// Copies the tape image, from its current position, to the punch.
void ptpout(std::string_view device, int32_t image_channel);
// The next four frames from the reader. status: -1 before the first call of a read, 0 while
// frames come, -1 at the end of the tape.
void ptpin(int32_t handle, int32_t& status, std::span<uint8_t, 4> frames);

// Device primitives. As on Windows they do nothing here, and the open primitive gives 0
// (not opened); a test puts a device of its own in their place.
void ptrop(int32_t& handle);
void ptrcl(int32_t handle);
void ptrd(std::string_view request, std::span<int32_t, kReaderWords> buffer, int32_t handle);
void ptwr(int32_t count, const uint8_t* frames, int32_t handle);

struct TapeDevice {
  virtual ~TapeDevice() = default;
  virtual int32_t open() = 0;
  virtual void close(int32_t handle) = 0;
  virtual void read(std::span<int32_t, kReaderWords> buffer, int32_t handle) = 0;
  virtual void write(int32_t count, const uint8_t* frames, int32_t handle) = 0;
};
// Puts a device in place of the primitives (nullptr goes back to none); gives the previous.
TapeDevice* set_tape_device(TapeDevice* device);

// ---- Command line

// The switch -DIR=directory makes the directory the default one of the file layer. Gives 0,
// or the negative status of the file layer (told) when the directory cannot be set.
int32_t xmswrd();
