// The post-command dispatcher.
#include "post/run/dispatch.h"

#include "include/cl_record.h"
#include "include/machine_data.h"
#include "include/motion_state.h"
#include "post/commands/handlers.h"
#include "post/commands/words.h"
#include "post/run/arctl.h"
#include "post/run/merge.h"
#include "post/motion/motion.h"
#include "post/output/block_sink.h"
#include "post/output/listing_pages.h"
#include "post/output/messages.h"
#include "post/output/nc_files.h"
#include "post/output/output.h"

namespace {
constexpr int32_t kCommandMach = 224;  // MACH, code 1199
constexpr int32_t kCommandTol = 211;   // TOL, code 1186

// The commands whose items are text (MACHIN, DISPLY, PPRINT, PARTNO, INSERT): their items
// are characters, not values to check.
bool text_command(int32_t r) { return r == 40 || r == 46 || r == 69 || r == 70 || r == 71; }

// The first value of the record; a record without values gives none (0).
double first_record_value() {
  for (int32_t k = 1; k <= iclrdt.minor_word_count + 1 && k <= kClSlots; ++k)
    if (iclrdt.value_counts[k - 1] > 0) return rclrdt.values[0];
  return 0.0;
}
}  // namespace

int32_t command_number(int32_t code) {
  int32_t c = code;
  if (c == 178) c = 8;
  if (c > 25) c -= 975;
  if (c == 152) c = 9;
  if (c == 149) c = 101;
  return c;
}

void ppcom(int32_t& status) {
  status = 0;
  const int32_t r = command_number(iclrdt.major_word);
  iclrdt.major_word = r;  // every later reader sees the command number

  if (r == kCommandMach) { pp_mach(status); return; }
  if (r > kMaxCommandNumber) {
    if (r != kCommandTol) refuse_command();
    else if (values_in_reach()) arctl();
    return;
  }
  if (r < 1) { refuse_command(); return; }
  // The NURBS words are handled from the first one on when the machine asks for NURBS.
  if (r >= 75 && r <= 77 && I(826) == 2 && I(8015) >= 1) I(826) = I(827) = I(828) = 1;

  const int32_t h = I(751 + r);
  if (h == 3) return;
  if (h != 1) { refuse_command(); return; }
  // A value that no handler can take (a corrupt or absurd record) ignores the command with
  // message 9, as the CL reader does for the points of a motion record.
  if (!text_command(r) && !values_in_reach()) return;

  switch (r) {
    case 1: endsb(1, status); break;
    case 2: stop(); break;
    case 3: opstop(); break;
    case 4: helix(); break;
    case 5: rapid(); break;
    case 6: swtch(); break;
    case 7: rtrct(); break;
    case 8: powr(); break;
    case 9: fflush(); break;
    case 10: unload(); break;
    case 13: zero(); break;
    case 14: usersb(); break;
    case 15: reset(); break;
    case 16: case 18: case 19: break;
    case 17:
      lmtdat.from_seen = 0;
      gohome(status);
      break;
    case 27: break;  // HEAD
    case 28: stmode(status); break;
    case 30: tmark(); break;
    case 31: endsb(2, status); break;
    case 32: cutcom(); break;
    case 34: fedrat(); break;
    case 35: delay(); break;
    case 36: air(); break;
    case 37: opskip(); break;
    case 38: leader(first_record_value()); break;
    case 41: mchtol(); break;
    case 42: pivotz(); break;
    case 43: break;  // MCHFIN
    case 44: seqno(); break;
    case 46: disply(); break;
    case 47: auxfun(); break;
    case 48: check(); break;
    case 50: break;  // TOOLNO
    case 52: origin(); break;
    case 55: coolnt(); break;
    case 56: spindl(); break;
    case 58: turret(status); break;
    case 61: thread(); break;
    case 62: trans(); break;
    case 69: pprint(); break;
    case 70: partsb(); break;
    case 71: insert(); break;
    case 73: prefun(); break;
    case 75: case 76: case 77: nrbmot(status); break;
    case 78: break;  // ASLOPE
    case 79: scycle(); break;
    case 82: clrsrf(); break;
    case 88: slowdn(); break;
    case 90: units(); break;
    case 91: rotate(); break;
    case 92: lintol(); break;
    case 94: safety(); break;
    case 99: clamp(); break;
    case 100: load(); break;
    case 101: stan(); break;
    case 102: op(); break;
    case 112: set(status); break;
    case 113: timesb(); break;
    case 115: tstock(); break;
    case 116: case 117: case 118: break;  // CATCHR, BARFED, JAWS
    case 120: macall(); break;
    case 121: macst(); break;
    case 122: macnd(); break;
    case 123: stloop(); break;
    case 124: ndlpsb(); break;
    case 126: selct(); break;
    default: refuse_command(); break;  // no handler for this command
  }
}
