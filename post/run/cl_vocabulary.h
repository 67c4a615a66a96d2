// The CL vocabulary: the major words (commands) and minor words (modifiers) of the ISO 4343
// card reader with their codes, and the codes that the reader puts into records of its own
// accord. The codes are the ones the binary CL file, the dispatcher and the post-command
// handlers use.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

struct ClWord {
  const char* word;  // at most 6 characters, upper case
  int32_t code;
};

// Major words in table order. Codes -1 to -5 are statements the reader handles itself and
// that never reach a record: FINI, GOTO, FROM, MOVARC, MULTAX.
std::span<const ClWord> cl_major_words();
// Minor words in table order; the first match counts, so the second HIGH and LOW are never
// reached.
std::span<const ClWord> cl_minor_words();

// The code of a word (compared on its first 6 characters, case not counting) in the major or
// the minor table; 0 when the table lacks it.
int32_t cl_major_code(std::string_view word);
int32_t cl_minor_code(std::string_view word);

namespace clw {
// Statements of the reader itself.
constexpr int32_t kFini = -1, kGoto = -2, kFrom = -3, kMovarc = -4, kMultax = -5;

// Major words the reader treats specially.
constexpr int32_t kAuxfun = 1022, kPrefun = 1048, kCutcom = 1007, kCycle = 1054, kDelay = 1010,
                  kFedrat = 1009, kThread = 1036, kSpindl = 1031, kTurret = 1033, kToolno = 1025,
                  kLoad = 1075, kPprint = 1044, kPartno = 1045, kInsert = 1046, kDisply = 1021,
                  kMach = 1199, kMachin = 1015, kHeadMajor = 1101, kModeMajor = 1087,
                  kRotablMajor = 1066, kTol = 1186;

// The post commands whose items are the characters of a text: PPRINT, PARTNO, INSERT,
// DISPLY, MACH and MACHIN (whose name comes first).
constexpr bool text_command(int32_t code) {
  return code == kInsert || code == kPartno || code == kDisply || code == kMach || code == kMachin ||
         code == kPprint;
}

// Minor words the reader rewrites or tests.
constexpr int32_t kRadius = 23, kDwell = 279, kPermin = 501, kPerrev = 504, kBoreCard = 278,
                  kBrkchp = 288, kCsink = 256, kDeep = 153, kOrient = 246, kManual = 158,
                  kIncr = 66, kRev = 97, kRapout = 330, kNorevr = 329, kRapto = 280, kDepth = 281,
                  kTool = 226, kOn = 71, kOff = 72;

// Codes put into records without being read from a card.
constexpr int32_t kHead = 1002, kMode = 1003, kPallet = 239, kAdjust = 159, kXoff = 228,
                  kYoff = 229, kZoff = 230, kNodrag = 289, kDrag = 278, kTpi = 52, kIpm = 73,
                  kIpr = 74, kMmpm = 315, kMmpr = 316, kUnknown = 1199, kFace = 81, kTable = 177,
                  kBore = 82, kDrill = 163, kStep = 92, kSfm = 115, kSmm = 505;
}  // namespace clw
