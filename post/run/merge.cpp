// Merging lathe: the pre-scan of the operations, the merged record loop and the OP command.
// The save and restore of each head's state is the post words' (post/commands/head_state.h),
// since SELECT/HEAD switches the head too.
#include "post/run/merge.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <string_view>

#include "include/cl_record.h"
#include "include/machine_data.h"
#include "include/merge_areas.h"
#include "include/motion_state.h"
#include "include/output_state.h"
#include "include/run_state.h"
#include "post/motion/run_flags.h"
#include "post/output/output_run.h"
#include "post/run/cl_input.h"
#include "post/run/dispatch.h"
#include "post/commands/handlers.h"
#include "post/commands/words.h"
#include "post/commands/handlers_tools.h"
#include "post/commands/head_state.h"
#include "post/commands/handlers_words.h"
#include "post/run/main_loop.h"
#include "post/motion/motion.h"
#include "post/output/block_sink.h"
#include "post/output/listing_pages.h"
#include "post/output/messages.h"
#include "post/output/nc_files.h"
#include "post/output/output.h"
#include "post/run/run_sink.h"
#include "syss/vn02/number_fields.h"

mrgscn_area mrgscn;
isosav_area isosav;

namespace {

constexpr int32_t kCodeOp = 1077;
constexpr int32_t kCodeSelect = 1101;
constexpr int32_t kWordHead = 1002;
constexpr int32_t kWordMain = 513;
constexpr int32_t kWordSfm = 115;
constexpr int32_t kWordRpm = 78;
constexpr int32_t kSubtypeFrom = 3;
constexpr int kRegisterSequence = 46;  // the sequence number
constexpr int kOpWordCount = 14;

// A CL value as an operation number: its whole part, kept within the 32-bit range.
int32_t whole(double v) { return whole_part(v); }

bool entry_valid(int32_t e) { return e >= 1 && e <= imrgdt.entry_count && e <= kMaxOperations; }
int32_t& number_of(int32_t e) { return imrgdt.operation_number[e - 1]; }
int32_t& head_of(int32_t e) { return imrgdt.head[e - 1]; }
int32_t& kind_of(int32_t e) { return imrgdt.kind[e - 1]; }
int32_t& role_of(int32_t e) { return imrgdt.role[e - 1]; }
int32_t& head_position(int32_t h) { return tmrgdt.head_position[h == 2 ? 1 : 0]; }
int32_t other_entry(int32_t e) { return e == imrgdt.first_entry ? imrgdt.second_entry : imrgdt.first_entry; }

constexpr int32_t kIsoTextFileType = 96;  // isoint.cl_file_type of ISO 4343 text

// The statement in progress of head h kept after its record, and put back when it reads on.
void keep_statement(int32_t h) {
  if (isoint.cl_file_type != kIsoTextFileType) return;
  iso_take_statement(isosav.head[h == 2 ? 1 : 0]);
  isosav.kept[h == 2 ? 1 : 0] = 1;
}
void resume_statement(int32_t h) {
  const int k = h == 2 ? 1 : 0;
  if (isoint.cl_file_type == kIsoTextFileType && isosav.kept[k]) iso_put_statement(isosav.head[k]);
}
// The CL file at head h's position, its statement in progress with it.
void resume_head(int32_t h) {
  setpos(iclrdt.cl_channel, head_position(h));
  resume_statement(h);
}

// ---- Pre-scan ---------------------------------------------------------------------------

// The OP record read ahead that the operation table has no room for: message 9 about it,
// under the record number the record loop would show for it.
void too_many_operations(int32_t record_number) {
  const int32_t saved_class = iclrdt.record_class, saved_word3 = iclrdt.record[2], saved_word4 = iclrdt.record[3];
  const int32_t saved_number = iclrdt.record_number;
  iclrdt.record_class = kClassPost;
  iclrdt.record[2] = kRecordPost;
  iclrdt.record[3] = kCodeOp;
  iclrdt.record_number = record_number;
  pp_error(9, 0);
  iclrdt.record_class = saved_class;
  iclrdt.record[2] = saved_word3;
  iclrdt.record[3] = saved_word4;
  iclrdt.record_number = saved_number;
}

// Collects the operations of the CL file from the noted position on: entry 1 the stretch
// before the first OP record, then one entry for each OP record with one number.
void collect_operations(int32_t start) {
  ClAheadRecord& a = mrgscn.record;
  int32_t n = 1;
  int32_t head = 1;
  int32_t record_number = iclrdt.record_number;
  int32_t source_position = -1;  // the source reference right before the record, if any
  for (;;) {
    int32_t position = 0;
    getpos(iclrdt.cl_channel, position);
    rdahed(a);
    const int32_t cls = a.record_class();
    if (cls == kClassFini) break;
    // Binary records take their number from the source references; an ISO statement read
    // ahead has set the number itself.
    if (cls == kClassSource) {
      record_number = a.major_word();
      source_position = position;
      continue;
    }
    // An operation starts at the source reference of its OP record, so that the record
    // loop reading it there gives the OP record its own record number.
    const int32_t record_start = source_position >= 0 ? source_position : position;
    source_position = -1;
    if (isoint.cl_file_type == 96) record_number = iclrdt.record_number;
    if (cls != kClassPost) continue;
    const int32_t code = a.major_word();
    if (code == kCodeSelect && a.minor_word_count >= 2 && a.words[1] == kWordHead) {
      if (a.words[2] == I(1181)) head = 1;
      else if (a.words[2] == I(1182)) head = 2;
    } else if (code == kCodeOp && a.counts[0] == 1 && cl_value_in_reach(a.values[0])) {
      // An OP number that is no number starts no operation; the record loop refuses the
      // record with message 9 when it reaches it.
      if (n == kMaxOperations) {
        too_many_operations(record_number);
        break;
      }
      ++n;
      const int32_t first_word = a.minor_word_count >= 1 ? a.words[1] : 0;
      number_of(n) = whole(a.values[0]);
      head_of(n) = head;
      kind_of(n) = first_word == kWordMain || first_word == kWordSfm || first_word == kWordRpm ? 2 : 1;
      role_of(n) = 1;
      tmrgdt.op_position[n - 1] = record_start;
    }
  }
  tmrgdt.op_position[0] = start;
  imrgdt.entry_count = n;
}

// Operations by number. Entry 1 stays first, since it holds the start of the program; the
// others keep their file order among equal numbers.
void sort_operations() {
  const int32_t n = imrgdt.entry_count;
  for (int32_t i = 3; i <= n; ++i) {
    for (int32_t j = i; j > 2 && number_of(j) < number_of(j - 1); --j) {
      std::swap(number_of(j), number_of(j - 1));
      std::swap(head_of(j), head_of(j - 1));
      std::swap(kind_of(j), kind_of(j - 1));
      std::swap(role_of(j), role_of(j - 1));
      std::swap(tmrgdt.op_position[j - 1], tmrgdt.op_position[j - 2]);
    }
  }
}

// Two neighbouring operations of one number on different heads, of which exactly one named
// MAIN, SFM or RPM first, run side by side.
void pair_operations() {
  const int32_t n = imrgdt.entry_count;
  kind_of(1) = 1;
  role_of(1) = 2;
  int32_t i = 2;
  while (i <= n) {
    if (i < n && number_of(i + 1) == number_of(i) && head_of(i + 1) != head_of(i) && kind_of(i + 1) != kind_of(i)) {
      role_of(i) = kind_of(i) == 2 ? 2 : 1;
      role_of(i + 1) = 3 - role_of(i);
      kind_of(i) = kind_of(i + 1) = 2;
      i += 2;
    } else {
      kind_of(i) = 1;
      role_of(i) = 2;
      i += 1;
    }
  }
}

// The second head's address names: its own names from C(188..262), by the merging mode.
void second_head_names() {
  if (I(1300) != 0) return;  // the names are not kept per head on a production centre
  cmrsav_head& c = cmrsav.head[1];
  for (int r = 1; r <= kNumRegisters; ++r) {
    const bool own = I(1166) == 3 || r == 1 || r == 2 || r == 4 || r == 5 || r == 19 || r == 20 || r == 26 ||
                     (r >= 32 && r <= 40) || r == 46;
    if (own) save_address_name(c.register_names[r - 1], 187 + r);
    if (I(1166) == 2) restore_address_name(187 + r, c.register_names[r - 1]);
  }
  for (int k = 0; k < 3; ++k) save_address_name(c.feed_names[k], 263 + k);
  save_address_name(c.lead_name, 266);
  std::memcpy(outrun.head_sequence_names[0], cmrsav.head[0].register_names[kRegisterSequence - 1], 12);
  std::memcpy(outrun.head_sequence_names[1], c.register_names[kRegisterSequence - 1], 12);
}

// ---- OP ---------------------------------------------------------------------------------

void op_listing(int32_t number) {
  if (I(749) <= 0) return;
  char line[32] = "**** OP NUMBER ";
  char field[6];
  double value = number;
  int32_t total = 6, overflow = 0;
  xlrcs(value, total, 0, 2, 1, std::span<char>(field, sizeof field), overflow);
  size_t length = sizeof field;
  while (length > 0 && field[length - 1] == ' ') --length;
  size_t p = std::strlen(line);
  std::memcpy(line + p, field, length);
  p += length;
  std::memcpy(line + p, " ****", 5);
  p += 5;
  prnter(" ");
  prnter(std::string_view(line, p));
  prnter(" ");
}

// The next operation of the table begins: its entries, the CL position of their heads and
// the listing line of its number. False when the table has no further operation.
bool next_operation() {
  const int32_t first = imrgdt.second_entry + 1;
  if (!entry_valid(first)) return false;
  imrgdt.first_entry = imrgdt.current_entry = first;
  if (kind_of(first) == 2 && entry_valid(first + 1)) {
    imrgdt.second_entry = first + 1;
    if (role_of(first + 1) == 2) imrgdt.current_entry = first + 1;
    imrgdt.operation_state = 3;
    imrgdt.pair = 1;
  } else {
    imrgdt.second_entry = first;
    imrgdt.operation_state = 1;
    imrgdt.pair = 0;
  }
  head_position(head_of(imrgdt.first_entry)) = tmrgdt.op_position[imrgdt.first_entry - 1];
  head_position(head_of(imrgdt.second_entry)) = tmrgdt.op_position[imrgdt.second_entry - 1];
  imrgdt.wait = 0;
  imrgdt.phase = 0;
  if (number_of(imrgdt.current_entry) > 0) op_listing(number_of(imrgdt.current_entry));
  return true;
}

double op_value(int32_t index) { return index >= 1 && index <= kClValues ? rclrdt.values[index - 1] : 0.0; }

void code_and_block(int32_t item, int32_t code, int32_t repeat, int32_t reg) {
  if (I(item) == 1) code_block(code, repeat, reg, reg, 408);
}

// The words of the OP record, and when at least one was handled the OP number and the
// synchronisation codes.
void op_words(int32_t& number) {
  lmrgdt.rpm_given = lmrgdt.surface_given = 0;
  const int32_t* list = &ippmsc.at(kIppmscOpWords);
  bool handled = false, number_given = false, now = false;
  int32_t value_index = 1;  // the first value of the word at position k
  for (int32_t k = 1; k <= iclrdt.minor_word_count + 1 && k <= kClSlots; ++k) {
    const int32_t count = value_count_at(k);
    const int32_t v = value_index;
    value_index += count;
    if (k == 1 && count == 0) continue;  // no values right after the major word
    int32_t j = 0, position = 0;
    find(list, kOpWordCount, k, j, position);
    const int32_t validity = I(1184 + j);
    if (validity == 3) { pp_error(3, k); continue; }
    if (validity != 1) continue;
    handled = true;
    switch (j) {
      case 1:
        if (count == 1 && I(1166) == 1) {
          number = whole(op_value(v));
          number_given = true;
          lmrgdt.synchronisation = 1;
        }
        break;
      case 2:
        code_and_block(3908, 435, 1, 32);
        code_and_block(3742, 269, 1, 31);
        break;
      case 3:
        code_and_block(3909, 436, 1, 32);
        code_and_block(3743, 270, 1, 31);
        break;
      case 4:
        lmrgdt.surface_given = 1;
        if (count == 2) {
          R(944) = op_value(v);
          R(945) = op_value(v + 1);
        } else {
          pp_error(10, k);
        }
        break;
      case 5:
        if (count == 2) {
          lmrgdt.surface_given = 1;
          R(944) = op_value(v) * 1000.0;
          R(945) = op_value(v + 1) * 1000.0;
        } else {
          pp_error(10, k);
        }
        break;
      case 6:
        if (count == 2) {
          lmrgdt.rpm_given = 1;
          R(946) = op_value(v);
          R(947) = op_value(v + 1);
        } else {
          pp_error(10, k);
        }
        break;
      case 7:
        // MAIN has done its work in the pre-scan (it chose the head that starts a pair); as
        // a word handled here it is refused. Machine data that wants it quiet marks it 2.
        pp_error(3, k);
        break;
      case 8:
      case 14:
        if (count == 1) {
          number = whole(op_value(v));
          number_given = true;
          now = j == 14;
        } else {
          pp_error(10, k);
        }
        break;
      case 9:
        lmrgdt.synchronisation = 1;
        code_and_block(3740, 267, 0, 31);
        code_and_block(3906, 433, 0, 32);
        break;
      case 10:
        lmrgdt.synchronisation = 0;
        code_and_block(3741, 268, 0, 31);
        code_and_block(3907, 434, 0, 32);
        break;
      case 11:
        if (count == 1) I(1206) = whole(op_value(v));
        else pp_error(10, k);
        if (!number_given) number = whole(I(1206) + xcomon.cur(52));
        break;
      case 12: L(591) = 1; break;
      case 13: L(591) = 0; break;
      default: pp_error(3, k); break;
    }
  }
  if (!handled) return;
  I(1205) = number;
  if (L(558) != 0) {
    xcomon.cur(31) = number;
    L(923) = 1;
    code_block(31, 31, 408);
  }
  synout(1);
  if (now && L(944) != 0) code_block(52, 52, 408);
}

// Choice of the entry that takes the next record (modes 2 and 3). reader is the entry that
// read the last record.
void choose_entry(int32_t reader) {
  if (!imrgdt.pair) {
    imrgdt.current_entry = imrgdt.first_entry;
    return;
  }
  // A head of the pair that has reached its next operation reads no further: the other
  // goes on alone.
  if (imrgdt.wait) return;
  if (imrgdt.phase == 2) {
    const int32_t a = imrgdt.first_entry, b = imrgdt.second_entry;
    const double ta = rmrgdt.head_time[head_of(a) == 2 ? 1 : 0];
    const double tb = rmrgdt.head_time[head_of(b) == 2 ? 1 : 0];
    imrgdt.current_entry = tb < ta ? b : a;
  } else if (imrgdt.phase == 0) {
    // Turn about, the head of the OP record with MAIN, SFM or RPM first.
    if (reader == imrgdt.first_entry || reader == imrgdt.second_entry) imrgdt.current_entry = other_entry(reader);
  }
}

}  // namespace

void intmrg() {
  number_of(1) = 0;
  head_of(1) = 1;
  kind_of(1) = 1;
  imrgdt.entry_count = 1;
  if (I(1166) == 1) {
    savmrg(1);
    savmrg(2);
    return;
  }
  int32_t start = 0;
  getpos(iclrdt.cl_channel, start);
  head_position(1) = start;
  const int32_t record_number = iclrdt.record_number;
  collect_operations(start);
  sort_operations();
  pair_operations();
  savmrg(1);
  savmrg(2);
  second_head_names();
  setpos(iclrdt.cl_channel, start);
  iclrdt.record_number = record_number;
  // Both heads start between statements, where the pre-scan started.
  isosav.kept[0] = isosav.kept[1] = 0;
}

void op() {
  if (I(1166) == 0) return;
  int32_t number = I(1205);
  bool words = true;
  if (vpo_merges()) {
    if (imrgdt.done_count == imrgdt.entry_count) {
      imrgdt.done_count = -1;
      return;
    }
    words = imrgdt.operation_state == 3;
    const int32_t e = imrgdt.current_entry;
    if (entry_valid(e) && kind_of(e) == 2 && imrgdt.operation_state == 1) {
      imrgdt.wait = 1;
      imrgdt.current_entry = other_entry(e);
    }
    if (imrgdt.operation_state != 0) {
      const int32_t s = imrgdt.operation_state;
      imrgdt.operation_state = s - 1;
      if (s != 3) ++imrgdt.done_count;
    } else if (!next_operation()) {
      // An OP record after the last operation of the table (one the table had no room
      // for) ends the run.
      imrgdt.done_count = -1;
      return;
    }
    rmtdat.machining_time = rmrgdt.base_time + std::max(rmrgdt.head_time[0], rmrgdt.head_time[1]);
    rmrgdt.base_time = rmtdat.machining_time;
    rmrgdt.head_time[0] = rmrgdt.head_time[1] = 0.0;
  }
  // The FINI that ends a stream starts the next operation through here too; it has no words.
  if (words && iclrdt.record_class == kClassPost) op_words(number);
}

void mrgcnt(int32_t& status) {
  status = 0;
  connect_post_words();
  cl_look_ahead_connect();
  run_sink_connect();
  int32_t reader = 0;
  for (;;) {
    if (imrgdt.entry_count > 0) {
      choose_entry(reader);
      if (!entry_valid(imrgdt.current_entry)) {
        fini();
        return;
      }
      resume_head(head_of(imrgdt.current_entry));
    }
    for (;;) {
      const int32_t e = imrgdt.current_entry;
      if (!entry_valid(e)) {
        fini();
        return;
      }
      const int32_t h = head_of(e);
      const int32_t remembered = head_position(h);
      lppmsc.at(runflag::kSecondHead) = h == 2 ? 1 : 0;
      const int32_t loaded = entry_valid(imrgdt.last_entry) ? head_of(imrgdt.last_entry) : 1;
      if (h != loaded) {
        savmrg(loaded);
        resmrg(h);
        imrgdt.last_entry = e;
      }
      clread();
      getpos(iclrdt.cl_channel, head_position(h));
      reader = e;
      if (lclrdt.startup_pending != 0 && iclrdt.major_word != 1045) strtup();
      bool again = false;
      switch (iclrdt.record_class) {
        case kClassPost:
          ppcom(status);
          if (status != 0) return;
          break;
        case kClassMotion:
          if (iclrdt.record[3] == kSubtypeFrom) {
            pp_motion();
          } else if (imrgdt.pair && !imrgdt.wait && imrgdt.phase < 2) {
            // The first motion of a head of the pair waits until the other head has
            // reached its first motion too.
            head_position(h) = remembered;
            if (imrgdt.phase == 0) {
              imrgdt.current_entry = other_entry(e);
            } else {
              imrgdt.current_entry = role_of(imrgdt.first_entry) == 2 ? imrgdt.first_entry : imrgdt.second_entry;
            }
            ++imrgdt.phase;
            resume_head(head_of(imrgdt.current_entry));
            again = true;
          } else {
            pp_motion();
            getpos(iclrdt.cl_channel, head_position(h));
          }
          break;
        case kClassFini:
          ++imrgdt.done_count;
          if (imrgdt.done_count < imrgdt.entry_count) {
            op();
          } else {
            fini();
            return;
          }
          break;
        default:
          break;
      }
      if (imrgdt.done_count < 0) {
        fini();
        return;
      }
      if (!again) {
        keep_statement(h);
        break;
      }
    }
  }
}
