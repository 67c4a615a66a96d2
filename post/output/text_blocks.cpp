// Lines that are not built from the output registers: text blocks, the user-defined texts
// of program events, leader and trailer, the rewind-stop block and the end of the tape.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "include/cl_record.h"
#include "include/machine_data.h"
#include "include/output_state.h"
#include "include/run_state.h"
#include "post/output/block_sink.h"
#include "post/output/listing_pages.h"
#include "post/output/nc_files.h"
#include "post/output/output.h"
#include "syss/shar/text_helpers.h"
#include "syss/vn02/number_fields.h"

namespace {

constexpr int kTextLength = 66;
constexpr int kSlots = 60;

void clear_image() {
  std::span<char> image = block_image();
  std::fill(image.begin(), image.end(), ' ');
}

// Packs the blanks out of the block image: the number of characters left.
int32_t packed_image() {
  // count goes into strip as the full image length and comes back as the number of characters
  // left.
  int32_t count = kBlockImageLength;
  strip(block_image(), count);
  return count;
}

// Writes the image as listing lines of I(589) characters: one, and a second one when the
// text reaches beyond it.
void list_image(int32_t length) {
  // The clamp keeps the width at 1 or more, so a zero item still gives a listing line. At most two
  // lines are listed: with a width of 72 and a length of 100, columns 1..72 and 73..144 go out,
  // and text beyond twice the width is not listed.
  const int width = std::clamp(static_cast<int>(I(589)), 1, kListingLineLength);
  const std::string_view image(block_image().data(), kBlockImageLength);
  block_sink().listing_line(image.substr(0, static_cast<size_t>(width)));
  if (length > width) block_sink().listing_line(image.substr(static_cast<size_t>(width), static_cast<size_t>(width)));
}

// Places text after the packed image; returns the new length.
int32_t place_after(int32_t at, std::string_view text) {
  std::span<char> image = block_image();
  for (char ch : text) {
    // Text that does not fit is cut at the end of the image, and the returned length counts only
    // what was placed.
    if (at >= kBlockImageLength) break;
    image[static_cast<size_t>(at++)] = ch;
  }
  return at;
}

void write_nc(int32_t n) {
  if (I(750) > 0 && n > 0) block_sink().nc_record(std::string_view(block_image().data(), static_cast<size_t>(n)));
}

std::string_view slot_text(int t) {
  return C_view(424 + t).substr(0, static_cast<size_t>(std::clamp(static_cast<int>(I(1815 + t)), 0, kTextLength)));
}

}  // namespace

void txtout(std::string_view text, int32_t n) {
  // Blanks at the end do not count, so a blank text returns before it can trigger the start lines
  // or use up a sequence number.
  int32_t m = std::clamp(n, 0, std::min(kTextLength, static_cast<int32_t>(text.size())));
  while (m > 0 && text[static_cast<size_t>(m - 1)] == ' ') --m;
  if (m == 0) return;
  // The start lines must come before the image is filled, because initsb builds its sequence words
  // in the same image. It clears startup_pending first, so the calls it makes do not start it
  // again.
  if (lclrdt.startup_pending) initsb();
  clear_image();
  if (outrun.optional_skip) block_image()[0] = '/';
  nsub();
  int32_t length = place_after(packed_image(), text.substr(0, static_cast<size_t>(m)));
  // Listed before addeob, so that the end-of-block characters reach the NC record and the tape
  // length but not the listing.
  list_image(length);
  addeob(block_image(), length);
  add_tape_length(length);
  write_nc(length);
  clear_image();
}

// The characters start at byte 16, after four 32-bit words. An item takes 8 bytes, of which the
// first 6 hold text: character 3 of item 2 (both from 0) is byte 35 and goes to text[15]. A
// shorter record ends the loop and leaves the rest blank.
void unpack(std::span<const int32_t> record, std::span<char, 66> text) {
  std::fill(text.begin(), text.end(), ' ');
  const auto* bytes = reinterpret_cast<const unsigned char*>(record.data());
  const size_t size = record.size_bytes();
  for (int item = 0; item < 11; ++item) {
    for (int j = 0; j < 6; ++j) {
      const size_t at = 16 + static_cast<size_t>(item) * 8 + static_cast<size_t>(j);
      if (at >= size) return;
      unsigned char ch = bytes[at];
      // The high bit is dropped, so 193 becomes 65, 'A'; both 0 and 128 end up as a blank.
      if (ch >= 128) ch = static_cast<unsigned char>(ch - 128);
      text[static_cast<size_t>(item * 6 + j)] = ch == 0 ? ' ' : static_cast<char>(ch);
    }
  }
}

// Lists the slots of an event in groups, those with a time item of 0, then 1, then 2. A slot has
// one such item and so appears at most once, which is why 60 entries are enough.
void udt210(int32_t event, std::span<int32_t, 60> list, int32_t& count) {
  count = 0;
  for (int when = 0; when <= 2; ++when) {
    const int32_t begin = count;
    for (int t = 1; t <= kSlots; ++t)
      if (I(1755 + t) == event && I(1875 + t) == when) list[static_cast<size_t>(count++)] = t;
    // Insertion sort by the order item: stable, and no work storage.
    for (int32_t j = begin + 1; j < count; ++j) {
      const int32_t slot = list[static_cast<size_t>(j)];
      int32_t k = j;
      // The strict comparison keeps equal order items in slot order: slots 4, 7, 9 with orders 30,
      // 10, 10 become 7, 9, 4.
      for (; k > begin && I(1995 + list[static_cast<size_t>(k - 1)]) > I(1995 + slot); --k)
        list[static_cast<size_t>(k)] = list[static_cast<size_t>(k - 1)];
      list[static_cast<size_t>(k)] = slot;
    }
  }
}

// With when 1 nothing is written here: the event is only noted, and udtwth later adds its texts to
// the block being built. With 0 or 2 each matching slot becomes a line of its own at once.
void udtout(int32_t event, int32_t when) {
  int32_t list[kSlots];
  int32_t count = 0;
  if (when == 1) {
    // Up to 16 events are held until udtwth empties the list. One already noted is not added
    // again, so its texts appear once in the block.
    if (outrun.with_event_count >= 16) return;
    for (int k = 0; k < outrun.with_event_count; ++k)
      if (outrun.with_events[k] == event) return;
    udt210(event, list, count);
    for (int k = 0; k < count; ++k) {
      if (I(1875 + list[k]) == 1) {
        outrun.with_events[outrun.with_event_count++] = event;
        return;
      }
    }
    return;
  }
  if ((when != 0 && when != 2) || !L(792)) return;
  if (lclrdt.startup_pending) initsb();
  udt210(event, list, count);
  for (int k = 0; k < count; ++k) {
    const int t = list[k];
    if (I(1875 + t) != when) continue;
    clear_image();
    if (outrun.optional_skip) block_image()[0] = '/';
    const int mode = I(1935 + t);
    // Set before nsub is called, the same order as in udtwth. Modes other than 1 to 3 give the
    // text without a sequence number.
    if (mode == 2 || mode == 3) outrun.tool_change_character = 1;
    if (mode >= 1 && mode <= 3) nsub();
    int32_t length = place_after(packed_image(), slot_text(t));
    list_image(length);
    addeob(block_image(), length);
    strspc(block_image(), length, I(1686));
    write_nc(length);
    clear_image();
    add_tape_length(length);
  }
}

void udtwth() {
  int32_t list[kSlots];
  int32_t count = 0;
  if (outrun.with_event_count > 0) {
    udt210(outrun.with_events[0], list, count);
    for (int k = 0; k < count; ++k) {
      const int t = list[k];
      if (I(1875 + t) == 1 && (I(1935 + t) == 2 || I(1935 + t) == 3)) outrun.tool_change_character = 1;
    }
  }
  nsub();
  std::span<char> image = block_image();
  constexpr int kLimit = 396;
  int32_t p = kLimit;
  while (p > 0 && image[static_cast<size_t>(p - 1)] == ' ') --p;
  // Keeps I(1752) columns free at the end. With 6 the room is 390: a 20-character text after
  // column 375 would end at 395, so message 111 is given and neither it nor a later text is
  // placed. Texts are never split.
  const int32_t room = kLimit - I(1752);
  bool stop = false;
  for (int e = 0; e < outrun.with_event_count && !stop; ++e) {
    udt210(outrun.with_events[e], list, count);
    for (int k = 0; k < count; ++k) {
      const int t = list[k];
      if (I(1875 + t) != 1) continue;
      const std::string_view text = slot_text(t);
      if (p + static_cast<int32_t>(text.size()) > room) {
        block_sink().message(111, 0);
        stop = true;
        break;
      }
      p = place_after(p, text);
    }
  }
  outrun.with_event_count = 0;
}

// Ten frames make an inch. With L(416) set the length is in millimetres: 50 gives 1.97 inches and
// 20 frames, and the listing shows the length really written, 50.8. The limit of 1440 frames is
// 144 inches.
void leader(double length) {
  if (length <= 0.0) return;
  const double inches = L(416) ? length / 25.4 : length;
  long frames = std::lround(inches * 10.0);
  if (frames > 1440) {
    block_sink().message(18, 0);
    frames = 1440;
  }
  if (frames <= 0) return;
  const bool blanks = I(1467) != 0;
  const int frame_length = blanks ? 1 : 5;
  const long total = frames * frame_length;
  if (I(750) > 0) {
    char record[130];
    // A record of 130 characters holds 26 whole "<NUL>" groups, so no group is split between
    // records.
    for (long at = 0; at < total; at += 130) {
      const int n = static_cast<int>(std::min<long>(130, total - at));
      for (int j = 0; j < n; ++j) record[j] = blanks ? ' ' : "<NUL>"[(at + j) % 5];
      block_sink().nc_record(std::string_view(record, static_cast<size_t>(n)));
    }
  }
  // Counts frames, not characters: a five-character "<NUL>" adds one.
  add_tape_length(static_cast<int32_t>(frames));
  if (I(749) > 0) {
    char field[5];
    double value = L(416) ? static_cast<double>(frames) * 2.54 : static_cast<double>(frames) / 10.0;
    int32_t digits = L(416) ? 5 : 3;
    int32_t overflow = 0;
    xlrcs(value, digits, 0, 2, 0, field, overflow);
    char line[40];
    int n = 0;
    int a = 0;
    while (a < 5 && field[a] == ' ') ++a;
    for (int j = a; j < 5; ++j) line[n++] = field[j];
    while (n < 5) line[n++] = ' ';
    const std::string_view tail = L(416) ? " MM OF LEADER" : " INCHES OF LEADER";
    for (char ch : tail) line[n++] = ch;
    block_sink().listing_line(std::string_view(line, static_cast<size_t>(n)));
  }
}

// A nonzero flag adds the end of block after the stop character. The listing line is written even
// when NC output is off.
void rwstop(int32_t flag) {
  if (I(750) > 0) {
    char record[64];
    std::memset(record, ' ', sizeof record);
    record[0] = L(414) ? '#' : '%';
    int32_t n = 1;
    if (flag != 0) addeob(std::span<char>(record, sizeof record), n);
    add_tape_length(n);
    block_sink().nc_record(std::string_view(record, static_cast<size_t>(n)));
  }
  block_sink().listing_line("REWIND STOP CODE");
}

// Values of I(1045) other than 2, 3 and 4 write no rewind stop, but the trailer still follows.
void tape_end() {
  switch (I(1045)) {
    case 2: rwstop(1); break;
    case 3: rwstop(0); break;
    case 4: {
      clear_image();
      std::span<char> image = block_image();
      int32_t p = 0;
      if (L(464) != 0) {
        nsub();
        // Only the listing width is packed here, and p comes back as the place where the text
        // starts; without a sequence number it stays 0.
        p = kListingLineLength;
        strip(image.first(kListingLineLength), p);
      }
      // The end-of-tape text, at most as long as its machine-data item.
      const int item = L(414) != 0 ? 104 : 103;
      const int32_t count = std::clamp(L(414) != 0 ? I(1047) : I(1046), 0, C_length(item));
      std::copy_n(C_view(item).begin(), count, image.begin() + p);
      p += count;
      if (I(749) > 0) prnter(std::string_view(image.data(), kListingLineLength));
      if (L(463) != 0) addeob(image, p);
      prepun(p);
      add_tape_length(p);
      if (I(750) > 0) gpwrit(iclrdt.nc_channel, std::string_view(image.data(), image.size()), p, 1);
      clear_image();
      break;
    }
    default: break;
  }
  // The trailer uses the same routine as the leader in initsb, and a length of zero or less writes
  // nothing.
  leader(M(24));
  if (I(749) > 0) {
    endmsg();
    if (I(809) == 1 || I(851) == 1) toolst();
  }
}
