// Merging lathe: the save and restore of each head's state, which SELECT/HEAD uses while
// the control merges and the merged record loop (post/run/merge.cpp) at each change of head.
#include "post/commands/head_state.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <string_view>

#include "include/machine_data.h"
#include "include/merge_areas.h"
#include "include/motion_state.h"
#include "include/output_state.h"
#include "include/post_words.h"
#include "include/run_state.h"
#include "post/commands/handlers_tools.h"
#include "post/motion/run_flags.h"

namespace {

constexpr int kRegisterG = 32;         // the G-code word address
constexpr int kRegisterSequence = 46;  // the sequence number

int32_t whole(double v) { return whole_part(v); }


// ---- Save and restore -------------------------------------------------------------------

// Moves head h's share of the motion state and of the run rows between the live areas and
// the head's save area, one way or the other. Save and restore walk this one list, so neither
// can keep an item the other misses.
void transfer_motion_share(int32_t h, bool save) {
  // The index is h - 1, so h must be 1 or 2 here; savmrg and resmrg check that before they call
  // in.
  imrsav_head& i = imrsav.head[h - 1];
  lmrsav_head& l = lmrsav.head[h - 1];
  rmrsav_head& r = rmrsav.head[h - 1];
  // Both parameters are references and the captured save flag picks the direction, so the call
  // lists below always name the live item first and the kept one second, for a save and a restore
  // alike.
  auto one = [save](auto& live, auto& kept) {
    if (save) kept = live;
    else live = kept;
  };
  auto many = [save](auto* live, auto* kept, int n) {
    if (save) std::copy_n(live, n, kept);
    else std::copy_n(kept, n, live);
  };
  one(imtdat.rapid_moves, i.rapid_moves);
  many(rmtdat.cl_point, r.cl_point, 6);
  many(rmtdat.machine_point, r.machine_point, 5);
  many(rmtdat.prev_cl_point, r.prev_cl_point, 6);
  many(rmtdat.prev_machine_point, r.prev_machine_point, 5);
  many(rmtdat.from_point, r.from_point, 6);
  many(rmtdat.output_point, r.output_point, 3);
  many(rmtdat.prev_output_point, r.prev_output_point, 3);
  many(rmtdat.tool_offset, r.tool_offset, 3);
  many(rmtdat.origin, r.origin, 3);
  many(rmtdat.trans, r.trans, 3);
  one(lmtdat.circle, l.circle);
  one(icircl, i.circle_area);
  one(lcircl, l.circle_area);
  one(rcircl, r.circle_area);
  one(lmtdat.restate_motion_code, l.restate_motion_code);
  one(lmtdat.circles_suppressed, l.circles_suppressed);
  one(lmtdat.feed_restate, l.feed_restate);
  one(lmtdat.rapid, l.rapid);
  one(lmtdat.thread, l.thread);
  one(lmtdat.from_seen, l.from_seen);
  one(hwords.home_defined, l.home_defined);
  // Slot k of the run array holds the item whose number stands at place k of the table. Save and
  // restore read the same table, so a value returns to the item it came from.
  for (int k = 0; k < kMergeSavedIppmscCount; ++k) one(ippmsc.at(kMergeSavedIppmsc[k]), i.run[k]);
  for (int k = 0; k < kMergeSavedRppmscCount; ++k) one(rppmsc.at(kMergeSavedRppmsc[k]), r.run[k]);
  for (int k = 0; k < kMergeSavedLppmscCount; ++k) one(lppmsc.at(kMergeSavedLppmsc[k]), l.run[k]);
}

void save_head(int32_t h) {
  imrsav_head& i = imrsav.head[h - 1];
  lmrsav_head& l = lmrsav.head[h - 1];
  rmrsav_head& r = rmrsav.head[h - 1];
  cmrsav_head& c = cmrsav.head[h - 1];

  transfer_motion_share(h, true);

  i.dwell_kind = I(1028);
  // The save field takes whole numbers: whole_part drops any fraction and clamps to 32 bits, so a
  // value of 12.7 would come back as 12.
  i.adjust_number = whole(R(49));
  i.item_83 = whole(R(83));
  i.adjust_maximum = whole(R(34));
  i.adjust_minimum = whole(R(35));
  i.run_427 = whole(rppmsc.at(427));
  r.feed = M(1);
  l.incremental = L(438);
  l.item_430 = L(430);

  // The output flags travel with the register values, so a word still due for one head is not
  // written by the other.
  for (int k = 1; k <= kNumRegisters; ++k) {
    r.register_current[k - 1] = xcomon.cur(k);
    r.register_last[k - 1] = xcomon.out(k);
    l.output_flags[k - 1] = L(kRegisterFlag + k);
  }

  // Address names are kept for each head only when I(1300) is 0. restore_head makes the same test;
  // otherwise the live names stay as they are across a head change.
  if (I(1300) == 0) {
    for (int k = 1; k <= kNumRegisters; ++k) save_address_name(c.register_names[k - 1], 8 + k);
    for (int k = 0; k < 3; ++k) save_address_name(c.feed_names[k], 105 + k);
    save_address_name(c.lead_name, 93);
    c.sequence_letter = C_view(88).empty() ? ' ' : C_view(88)[0];
  }

  for (int g = 1; g <= kFunctionGroups; ++g) {
    const int32_t code = I(kCodeInForce + g);
    i.code_in_force[g - 1] = code;
    // A code in force outside 1..600 is saved as it stands but counts as not active, which keeps
    // the lookup within the code table.
    i.code_active[g - 1] = code >= 1 && code <= 600 ? I(kCodeActive + code) : 0;
  }
}

// The G codes whose text begins with the G address of either head take the address of the
// head restored.
void readdress_g_codes(int32_t h) {
  // One length serves the names of both heads. Only these n characters are compared and replaced,
  // so the blank padding of the saved names never enters a code text.
  const int32_t n = std::min<int32_t>(I(kRegisterNameLength + kRegisterG), kAddressNameLength);
  if (n < 1) return;
  const char* name1 = cmrsav.head[0].register_names[kRegisterG - 1];
  const char* name2 = cmrsav.head[1].register_names[kRegisterG - 1];
  const char* wanted = cmrsav.head[h - 1].register_names[kRegisterG - 1];
  for (int k = 1; k <= 600; ++k) {
    if (I(kCodeType + k) != 1) continue;
    std::span<char> text = C(kCodeText + k);
    // A text shorter than the address would be read past its end by the comparison.
    if (static_cast<int32_t>(text.size()) < n) continue;
    // Either head's address may stand in the text, depending on which head was restored last, so
    // both are tried. With n = 1 and addresses G and H, restoring the second head turns G04 into
    // H04, and restoring the first turns it back.
    if (std::memcmp(text.data(), name1, n) == 0 || std::memcmp(text.data(), name2, n) == 0)
      std::memcpy(text.data(), wanted, n);
  }
}

void restore_head(int32_t h) {
  imrsav_head& i = imrsav.head[h - 1];
  lmrsav_head& l = lmrsav.head[h - 1];
  rmrsav_head& r = rmrsav.head[h - 1];
  const cmrsav_head& c = cmrsav.head[h - 1];

  transfer_motion_share(h, false);

  I(1028) = i.dwell_kind;
  R(49) = i.adjust_number;
  R(83) = i.item_83;
  R(34) = i.adjust_maximum;
  R(35) = i.adjust_minimum;
  rppmsc.at(427) = i.run_427;
  M(1) = r.feed;
  L(438) = l.incremental;
  L(430) = l.item_430;

  // The sequence number runs on across the heads: the values in force are kept.
  r.register_current[kRegisterSequence - 1] = xcomon.cur(kRegisterSequence);
  r.register_last[kRegisterSequence - 1] = xcomon.out(kRegisterSequence);
  // Register 46 has just been copied into the save area, so the loop hands its live values back
  // unchanged: with 120 live and 80 saved, 120 stays. Its output flag does come from the save.
  for (int k = 1; k <= kNumRegisters; ++k) {
    xcomon.cur(k) = r.register_current[k - 1];
    xcomon.out(k) = r.register_last[k - 1];
    L(kRegisterFlag + k) = l.output_flags[k - 1];
  }

  if (I(1300) == 0) {
    for (int k = 1; k <= kNumRegisters; ++k) restore_address_name(8 + k, c.register_names[k - 1]);
    // The letter is a single char without a terminator, hence the view of length 1.
    C_set(88, std::string_view(&c.sequence_letter, 1));
    // With I(1166) = 1 the feed and lead names are saved but not put back; the live ones remain in
    // use.
    if (vpo_merges()) {
      for (int k = 0; k < 3; ++k) restore_address_name(105 + k, c.feed_names[k]);
      restore_address_name(93, c.lead_name);
    }
  }

  for (int g = 1; g <= kFunctionGroups; ++g) {
    const int32_t code = i.code_in_force[g - 1];
    I(kCodeInForce + g) = code;
    if (code >= 1 && code <= 600) I(kCodeActive + code) = i.code_active[g - 1];
    codes_may_be_on();
  }

  // This compares against the saved names of both heads, not the live ones just restored.
  if (I(1300) == 0) readdress_g_codes(h);
}

}  // namespace

bool vpo_merges() { return I(1166) == 2 || I(1166) == 3; }

// The target must have room for kAddressNameLength characters. It gets no terminator, and a longer
// name is cut.
void save_address_name(char* to, int item) {
  const std::string_view t = C_view(item);
  std::memset(to, ' ', kAddressNameLength);
  std::memcpy(to, t.data(), std::min<size_t>(t.size(), kAddressNameLength));
}

void restore_address_name(int item, const char* from) { C_set(item, std::string_view(from, kAddressNameLength)); }

// Any other head number is ignored, which keeps the h - 1 indexing within the save areas.
void savmrg(int32_t h) {
  if (h == 1 || h == 2) save_head(h);
}

void resmrg(int32_t h) {
  if (h == 1 || h == 2) restore_head(h);
}

void merge_select_head(int32_t h) {
  if (I(1166) != 1 || (h != 1 && h != 2)) return;
  // A reference, so the assignment below records the new head in imrgdt itself.
  int32_t& in_use = imrgdt.head[0];
  if (in_use != h) {
    // The save must come first, because the restore overwrites the same live areas. If the head in
    // use is neither 1 nor 2, nothing is saved and head h is still restored.
    savmrg(in_use);
    resmrg(h);
    in_use = h;
  }
  // Set even when the head does not change, and after the restore, so that the flag follows h
  // whatever the restored run items hold.
  lppmsc.at(runflag::kSecondHead) = h == 2 ? 1 : 0;
}

