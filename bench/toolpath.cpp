/*
 * Generates a milling job one statement at a time and writes it as binary records, ISO cards or
 * source lines. Job chooses the moves and Writer gives each statement its form; both hold the same
 * ClCounts, so the point count that Writer raises is what ends Job's loops. In the binary form
 * points wait in pending_ until a motion record is full or another statement comes, and the record
 * of each statement follows a source-line record. A failed write is latched in Writer and reported
 * once, at the end of the job.
 */
#include "bench/toolpath.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace bench {

namespace {

// Vocabulary codes of the words the job uses (the codes of the shipped apt.voc).
constexpr int32_t kPartno = 1045, kPprint = 1044, kToolno = 1025, kLoad = 1075, kSpindl = 1031,
                  kCoolnt = 1030, kFedrat = 1009, kRapid = 5;
constexpr int32_t kCycle = 1054;
constexpr int32_t kTool = 226, kRpm = 78, kClw = 60, kOff = 72, kFlood = 89, kIpm = 73, kDrill = 163;

// Holds pointers and no copies, so the strings must stay alive until command() has returned.
struct Item {
  bool word;
  int32_t code;        // word
  const char* name;    // word as written in CL source
  const char* iso;     // word as written in ISO text (the reader maps it to the same code)
  const char* number;  // number as written
};
Item word(int32_t code, const char* name, const char* iso = nullptr) { return {true, code, name, iso ? iso : name, nullptr}; }
Item num(const char* text) { return {false, 0, nullptr, nullptr, text}; }

// Lengths are held in ten-thousandths of an inch so that every form writes the same
// digits, and the binary form stores the value of exactly those digits.
int64_t tenths(double v) { return static_cast<int64_t>(std::llround(v * 1e4)); }

// Writes t ten-thousandths with exactly four decimals and returns the end, without a terminating
// zero: -5 gives -0.0005 and 1234567 gives 123.4567. The whole part is produced lowest digit
// first, so it is collected in digits and copied out backwards.
char* put_fixed(char* p, int64_t t) {
  if (t < 0) {
    *p++ = '-';
    t = -t;
  }
  char digits[24];
  int n = 0;
  int64_t whole = t / 10000, frac = t % 10000;
  do {
    digits[n++] = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole > 0);
  while (n > 0) *p++ = digits[--n];
  *p++ = '.';
  for (int64_t d = 1000; d > 0; d /= 10) *p++ = static_cast<char>('0' + (frac / d) % 10);
  return p;
}

// Keeps references to the options and counts, so both must outlive it. A binary record is built in
// the single buffer buf_ in a fixed order: start(), the put calls, then flush().
class Writer {
 public:
  Writer(std::FILE* out, const ClOptions& o, ClCounts& c) : out_(out), o_(o), c_(c) {}

  bool ok() const { return ok_; }

  void text(int32_t code, const char* major, const char* text) {
    next_statement();
    if (o_.kind == ClKind::Binary) {
      source_line(line_);
      start(2000, code);
      char chars[66];
      std::memset(chars, ' ', sizeof chars);
      std::memcpy(chars, text, std::min<size_t>(std::strlen(text), 66));
      // The 66 characters become 11 items of 8 bytes, each 6 characters and 2 blanks. With the 4
      // leading words the record is always 26 words, 104 bytes.
      for (int i = 0; i < 11; ++i) {
        char item[8];
        std::memset(item, ' ', 8);
        std::memcpy(item, chars + 6 * i, 6);
        put_bytes(item, 8);
      }
      flush();
      return;
    }
    std::string s = std::string(major) + " " + text;
    line(s.c_str(), s.size());
  }

  // The finished statement must fit in 96 characters in the text forms. An empty item list leaves
  // out the slash, so RAPID stands alone.
  void command(int32_t code, const char* major, std::initializer_list<Item> items) {
    next_statement();
    if (o_.kind == ClKind::Binary) {
      source_line(line_);
      start(2000, code);
      for (const Item& i : items) {
        if (i.word) {
          // The zero word in front of the code makes a word item 8 bytes long, the same as a
          // number, so items can be counted from the record length.
          put_word(0);
          put_word(i.code);
        } else {
          put_double(std::strtod(i.number, nullptr));
        }
      }
      flush();
      return;
    }
    char s[96];
    size_t n = std::strlen(major);
    std::memcpy(s, major, n);
    char sep = '/';
    for (const Item& i : items) {
      s[n++] = sep;
      sep = ',';
      const char* t = i.word ? (o_.kind == ClKind::Iso ? i.iso : i.name) : i.number;
      size_t k = std::strlen(t);
      std::memcpy(s + n, t, k);
      n += k;
    }
    line(s, n);
  }

  // MULTAX/ON: from here every point carries a tool axis.
  void multax() {
    next_statement();
    // Points still pending are written here in the three-value layout, which is why per_point_
    // changes only at the end. This method writes binary records whatever the kind is.
    source_line(line_);
    start(9000, 2);
    put_word(0);
    put_word(1);
    flush();
    per_point_ = 6;
  }

  void go(double x, double y, double z, const double* axis = nullptr) {
    next_statement();
    int64_t t[3] = {tenths(x), tenths(y), tenths(z)};
    char s[80];
    char* p = s;
    std::memcpy(p, "GOTO/", 5);
    p += 5;
    for (int k = 0; k < 3; ++k) {
      if (k) *p++ = ',';
      char* q = p;
      p = put_fixed(p, t[k]);
      if (o_.kind == ClKind::Binary) {
        *p = '\0';
        // The value is read back from the digits just written, which end at the zero byte set
        // above; the next comma overwrites that byte.
        pending_[per_point_ * in_record_ + k] = std::strtod(q, nullptr);
      }
    }
    // The axis keeps its full precision and is not rounded to four places. Without one the tool
    // stands along Z: 0, 0, 1.
    if (per_point_ == 6)
      for (int k = 0; k < 3; ++k) pending_[6 * in_record_ + 3 + k] = axis != nullptr ? axis[k] : (k == 2 ? 1.0 : 0.0);
    ++c_.points;
    if (o_.kind == ClKind::Binary) {
      // A packed motion record carries the source line of its first point.
      if (in_record_ == 0) record_line_ = line_;
      if (++in_record_ == o_.per_record) flush_motion();
      return;
    }
    line(s, static_cast<size_t>(p - s));
  }

  void fini() {
    next_statement();
    if (o_.kind == ClKind::Binary) {
      source_line(line_);
      // FINI has no subtype: three words, 12 bytes, the shortest record a reader has to accept.
      buf_[1] = sequence_;
      buf_[2] = 14000;
      used_ = 3;
      flush();
      return;
    }
    line("FINI", 4);
  }

 private:
  // Every statement is one line of the CL source, numbered from 1; a pending motion
  // record is written before any other statement.
  void next_statement() {
    ++line_;
    ++c_.statements;
  }
  void line(const char* s, size_t n) {
    char card[96];
    if (o_.kind == ClKind::Iso) {
      // A card: the statement in columns 1 to 72, its sequence number in 73 to 80.
      std::memset(card, ' ', 72);
      std::memcpy(card, s, std::min<size_t>(n, 72));
      // The number takes exactly 8 digits, so its terminating zero lands in card[80], where the
      // line feed then replaces it. The card is 81 bytes in all.
      std::snprintf(card + 72, sizeof card - 72, "%08lld", static_cast<long long>(line_ % 100000000));
      card[80] = '\n';
      write(card, 81);
    } else {
      std::memcpy(card, s, n);
      card[n] = '\n';
      write(card, n + 1);
    }
    ++c_.records;
  }

  void source_line(int64_t line) {
    // Pending points must go out first, because their record uses the same buf_ and has to stand
    // before this statement in the file.
    if (in_record_ > 0) flush_motion();
    int64_t x10 = line * 10;
    buf_[1] = sequence_;
    buf_[2] = 1000;
    buf_[3] = static_cast<int32_t>(std::min<int64_t>(x10, INT32_MAX));
    buf_[4] = 0;
    buf_[5] = 0;
    used_ = 6;
    char t[16];
    std::snprintf(t, sizeof t, "%8lld", static_cast<long long>(x10 % 100000000));
    put_bytes(t, 8);
    flush();
  }
  void start(int32_t cls, int32_t subtype) {
    if (in_record_ > 0) flush_motion();
    buf_[1] = sequence_;
    buf_[2] = cls;
    buf_[3] = subtype;
    used_ = 4;
  }
  void put_word(int32_t w) { buf_[used_++] = w; }
  void put_double(double d) { put_bytes(&d, 8); }
  // n must be a multiple of 4, since used_ counts 32-bit words. Copying bytes lets a double start
  // at any word of the buffer.
  void put_bytes(const void* p, size_t n) {
    std::memcpy(&buf_[used_], p, n);
    used_ += static_cast<int32_t>(n / 4);
  }
  void flush() {
    // The length is in bytes and includes this word itself; a reader takes 4 off to get the rest
    // of the record.
    buf_[0] = used_ * 4;
    ++sequence_;
    write(buf_, static_cast<size_t>(used_) * 4);
    ++c_.records;
  }
  void flush_motion() {
    int32_t n = in_record_;
    // Cleared before the calls below, since source_line() and start() would otherwise see pending
    // points and call this method again without end.
    in_record_ = 0;
    source_line(record_line_);
    start(5000, 5);
    // Four zero words fill items 1 and 2, and the coordinates start at item 3. One three-axis
    // point gives 4 + 4 + 6 = 14 words, 56 bytes.
    for (int i = 0; i < 4; ++i) put_word(0);
    for (int32_t k = 0; k < per_point_ * n; ++k) put_double(pending_[k]);
    flush();
  }
  void write(const void* p, size_t n) {
    // After the first failure nothing more is written, but bytes goes on counting, so it equals
    // the file size only while ok() holds.
    if (ok_ && std::fwrite(p, 1, n, out_) != n) ok_ = false;
    c_.bytes += static_cast<int64_t>(n);
  }

  std::FILE* out_;
  const ClOptions& o_;
  ClCounts& c_;
  bool ok_ = true;
  int64_t line_ = 0;
  int32_t sequence_ = 1;
  // The largest record is 20 points of 6 values: 8 words and 240 for the doubles, 248 in all. A
  // higher per_record limit needs this array and pending_ enlarged together.
  int32_t buf_[256] = {};
  int32_t used_ = 0;
  double pending_[120] = {};
  int32_t in_record_ = 0;
  int32_t per_point_ = 3;
  int64_t record_line_ = 0;
};

// The part: an 8 x 6 inch pocket whose floor is a curved surface.
double surface(double x, double y) { return -0.6 + 0.25 * std::sin(0.8 * x) * std::cos(0.9 * y); }
constexpr double kClear = 1.0;  // clearance plane
constexpr double kX0 = 0.2, kX1 = 7.8, kY0 = 0.2, kY1 = 5.8;

// One tool's operation: the moves stop when its share of the points is used, one point
// being kept for the retract.
class Job {
 public:
  Job(Writer& w, ClCounts& c, bool tool_axes) : w_(w), c_(c), tool_axes_(tool_axes) {}

  void run(int64_t total) {
    char part[66];
    std::snprintf(part, sizeof part, "BENCH MOULD %lld POINTS", static_cast<long long>(total));
    w_.text(kPartno, "PARTNO", part);
    if (tool_axes_) w_.multax();
    // The third tool takes what the divisions leave: 55 points split into 11, 16 and 28. A total
    // below 5 would give the first tool no share, yet its retract is still written.
    int64_t b1 = total * 2 / 10, b2 = total * 3 / 10;
    tool(1, "6000.0", "ROUGHING Z LEVELS T1", b1, [&] { roughing(); });
    tool(2, "8000.0", "SPIRAL SEMI-FINISH T2", b2, [&] { spiral(); });
    tool(3, "12000.0", "FINISHING RASTER T3", total - b1 - b2, [&] { finishing(); });
    w_.fini();
  }

 private:
  template <class Body>
  void tool(int n, const char* rpm, const char* title, int64_t budget, Body body) {
    // With a share of 20 starting at 0 points the limit is 19: the body stops after 19 and the
    // retract makes the twentieth.
    limit_ = c_.points + budget - 1;
    share_ = budget;
    char t[4];
    std::snprintf(t, sizeof t, "%d", n);
    w_.text(kPprint, "PPRINT", title);
    w_.command(kToolno, "TOOLNO", {num(t)});
    w_.command(kLoad, "LOAD", {word(kTool, "TOOL"), num(t)});
    w_.command(kSpindl, "SPINDL", {num(rpm), word(kRpm, "RPM"), word(kClw, "CLW")});
    w_.command(kCoolnt, "COOLNT", {word(kFlood, "FLOOD")});
    body();
    w_.command(kRapid, "RAPID", {});
    // Goes straight to the writer, past the room() check, to use the point kept back. x_ and y_
    // are those of the last move written, so the tool rises vertically.
    w_.go(x_, y_, kClear);
    w_.command(kCoolnt, "COOLNT", {word(kOff, "OFF")});
    w_.command(kSpindl, "SPINDL", {word(kOff, "OFF")});
  }

  bool room() const { return c_.points < limit_; }
  bool go(double x, double y, double z) {
    // False means the share is used up and nothing was written; the bodies return at once on it.
    if (!room()) return false;
    x_ = x;
    y_ = y;
    if (tool_axes_) {
      double n[3];
      normal(x, y, n);
      w_.go(x, y, z, n);
    } else {
      w_.go(x, y, z);
    }
    return true;
  }
  bool rapid_to(double x, double y) {
    w_.command(kRapid, "RAPID", {});
    return go(x, y, kClear);
  }
  void feed(const char* f) { w_.command(kFedrat, "FEDRAT", {num(f), word(kIpm, "IPM", "PERMIN")}); }

  // Z-level roughing: at each level a zig-zag along X, the tool riding up over the
  // surface where it stands above the level (0.02 in of stock left).
  void roughing() {
    const int levels = 4, lines = 60;
    // Rounded up by 2 so that the 240 lines always hold more points than the share, and so that
    // per_line - 1 is never 0 as a divisor. The budget ends the loops, not the line count.
    int64_t per_line = share_ / (levels * lines) + 2;
    for (int l = 1; l <= levels; ++l) {
      double z = -0.2 * l;
      if (!rapid_to(kX0, kY0)) return;
      feed("15.0");
      if (!go(kX0, kY0, std::max(z, surface(kX0, kY0) + 0.02))) return;
      feed("60.0");
      for (int k = 0; k < lines; ++k) {
        double y = kY0 + (kY1 - kY0) * k / (lines - 1);
        // The first line starts where the plunge ended.
        for (int64_t i = k == 0 ? 1 : 0; i < per_line; ++i) {
          double f = static_cast<double>(i) / static_cast<double>(per_line - 1);
          double x = (k % 2 == 0) ? kX0 + (kX1 - kX0) * f : kX1 - (kX1 - kX0) * f;
          if (!go(x, y, std::max(z, surface(x, y) + 0.02))) return;
        }
      }
    }
  }

  // Spiral outward from the pocket centre, following the surface with 0.005 in of stock.
  void spiral() {
    const double cx = 4.0, cy = 3.0, r0 = 0.05, r1 = 2.7, turns = 24.0;
    // Two more than the share, so the budget runs out before the spiral does. Step 0 is the plunge
    // point and is not repeated.
    int64_t steps = share_ + 2;
    if (!rapid_to(cx + r0, cy)) return;
    feed("15.0");
    if (!go(cx + r0, cy, surface(cx + r0, cy) + 0.005)) return;
    feed("80.0");
    for (int64_t i = 1; i < steps; ++i) {
      double t = static_cast<double>(i) / static_cast<double>(steps - 1);
      double a = 2.0 * M_PI * turns * t, r = r0 + (r1 - r0) * t;
      double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
      if (!go(x, y, surface(x, y) + 0.005)) return;
    }
  }

  // Finishing raster along X over the surface.
  void finishing() {
    // The factor 0.75 is near the pocket's 5.6 to 7.6 side ratio, so points lie about equally far
    // apart both ways. A share of 10000 gives 87 lines of 116 points, about 0.065 by 0.066 inch.
    // At least 2 lines keep the divisor lines - 1 above 0.
    int64_t lines = std::max<int64_t>(2, static_cast<int64_t>(std::ceil(std::sqrt(static_cast<double>(share_) * 0.75))));
    int64_t per_line = share_ / lines + 2;
    if (!rapid_to(kX0, kY0)) return;
    feed("15.0");
    if (!go(kX0, kY0, surface(kX0, kY0))) return;
    feed("100.0");
    for (int64_t k = 0; k < lines; ++k) {
      double y = kY0 + (kY1 - kY0) * static_cast<double>(k) / static_cast<double>(lines - 1);
      for (int64_t i = k == 0 ? 1 : 0; i < per_line; ++i) {
        double f = static_cast<double>(i) / static_cast<double>(per_line - 1);
        double x = (k % 2 == 0) ? kX0 + (kX1 - kX0) * f : kX1 - (kX1 - kX0) * f;
        if (!go(x, y, surface(x, y))) return;
      }
    }
  }

  // The unit normal of the surface at (x, y): (-dz/dx, -dz/dy, 1) made a unit vector.
  static void normal(double x, double y, double* n) {
    // These are the derivatives of surface(), 0.25 * 0.8 and 0.25 * 0.9, and must be changed along
    // with it. m is at least 1, so the divisions hold everywhere.
    const double dx = 0.2 * std::cos(0.8 * x) * std::cos(0.9 * y);
    const double dy = -0.225 * std::sin(0.8 * x) * std::sin(0.9 * y);
    const double m = std::sqrt(dx * dx + dy * dy + 1.0);
    n[0] = -dx / m;
    n[1] = -dy / m;
    n[2] = 1.0 / m;
  }

  Writer& w_;
  ClCounts& c_;
  bool tool_axes_;
  int64_t limit_ = 0, share_ = 0;
  double x_ = 0.0, y_ = 0.0;
};

}  // namespace

bool write_post_commands(std::FILE* out, int64_t commands, ClCounts& counts) {
  counts = ClCounts{};
  const ClOptions binary;
  Writer w(out, binary, counts);
  w.text(kPartno, "PARTNO", "BENCH POST COMMANDS");
  for (int64_t n = 0; n < commands; ++n) {
    if (n % 2 == 0)
      w.command(kCycle, "CYCLE", {word(kDrill, "DRILL"), num("0.5"), word(kIpm, "IPM"), num("10.0"), num("0.1")});
    else
      w.command(kCycle, "CYCLE", {word(kOff, "OFF")});
  }
  w.fini();
  // The writer has also counted PARTNO and FINI, so 10 commands stand at 12 until this line.
  counts.statements = commands;
  return w.ok() && std::fflush(out) == 0;
}

bool write_cl(std::FILE* out, const ClOptions& options, ClCounts& counts) {
  counts = ClCounts{};
  Writer w(out, options, counts);
  // Tool axes are dropped for the text forms, because multax() would put binary records into them.
  Job job(w, counts, options.tool_axes && options.kind == ClKind::Binary);
  job.run(options.points);
  // Flushing here brings out write errors that buffering had held back.
  return w.ok() && std::fflush(out) == 0;
}

}  // namespace bench
