// The motion processor: every motion record of the CL file, point by point, from part
// coordinates to machine coordinates and into linear and rapid NC blocks, with the travel
// limits and the machining time.
//
// The areas it works on are the motion state of include/motion_state.h, the current CL
// record of include/cl_record.h and the run rows of include/run_state.h (the elements the
// motion processor uses are named in post/motion/run_flags.h).
//
// Reals: build this library without floating contraction (-ffp-contract=off); the
// tolerances and constants here are compared bit for bit with hand-worked results.
#pragma once

#include <cmath>
#include <cstdint>

#include "include/machine_data.h"
#include "include/output_state.h"
#include "post/motion/motion_areas.h"
#include "post/motion/run_flags.h"
#include "post/output/output.h"

// Dispatcher and motion state.
//
// The motion record in the current CL record (GOTO, FROM, a continuation): each point to the
// machine and into its move, the previous point, the user texts after the motion. r: iclrdt,
// rclrdt, the run rows of run_flags.h. w: rmtdat, imtdat, lmtdat (points, flags), the blocks.
void pp_motion();
// A FROM record: its point is the start position (a lathe takes only the first FROM).
// w: lmtdat.from_seen, from_in_progress.
void fromv();
// The per-record motion flags cleared (full position, circle, cycle start, rapid, ...).
// w: lmtdat, imtdat.rapid_moves, lppmsc (time mode), L(573), L(700), L(703).
void clrflg();
// A user text waits for the end of the motion (udtaft writes it): the five flags are
// elements 139 to 143 of the run flags; with none of them set no text waits, as is the case
// after nearly every motion.
inline bool text_waits_after_motion() {
  static_assert(runflag::kTextCutcom == runflag::kTextAfterTurretLoad + 1 &&
                runflag::kTextCutcomOff == runflag::kTextAfterTurretLoad + 2 &&
                runflag::kTextLoad == runflag::kTextAfterTurretLoad + 3 &&
                runflag::kTextTmark == runflag::kTextAfterTurretLoad + 4);
  const int32_t* waiting = &lppmsc.at(runflag::kTextAfterTurretLoad);
  return (waiting[0] | waiting[1] | waiting[2] | waiting[3] | waiting[4]) != 0;
}
// udtaft with a text waiting.
void udtaft_waiting();
// The user texts that wait for the end of a motion (after a turret load, CUTCOM, LOAD, TMARK)
// go out with timing 2. r, w: their flags in lppmsc.
inline void udtaft() {
  if (text_waits_after_motion()) udtaft_waiting();
}

// Part to machine and back (conversion.cpp). r: rmtdat (translation, origin, tool offsets,
// the machine point's rotary angles), the machine data's offsets and axis rules.
//
// p a CL point (6 values: position and tool axis) to q the machine point (5: X, Y, Z and the
// fourth and fifth angle): on a multi-axis mill the rotary angles follow the tool axis
// (cnvpt5), in polar mode the point is polar (cnvpol), else the rotary axes keep their
// angles. cnvpt unrounded, flag 1 when the kinematics constrained a rotary axis; convpt then
// applies a lock (L(816) or the flag, lokpos: message 125 and the point unlocked when the
// locked position lies beyond the travel, p following it) and rounds to the resolution M(41)
// unless in a circle. w: rmtdat.unrounded_machine_point, conversion_offset, R(1241..1245)
// (the rejected solution, L(820)), imtdat.solution_chosen.
void convpt(double* p, double* q);
void cnvpt(const double* p, double* q, int32_t& flag);
// p 3 values of a CL point to q machine X, Y and Z, with the current tool axis.
void cnvxyz(const double* p, double* q);
// q a machine point (5) back to p the CL point (6): the polar point, the multi-axis point
// with its tool axis (cnvbk5), or the fixed-rotary point. r: rmtdat.conversion_offset.
void cnvbck(const double* q, double* p);
// The part point p (6) as t in the frame of the kinematics: TRANS and ORIGIN, the part
// coordinate rotation and, with attachment, the tool axis turned to the spindle direction of
// the head attachment in use (I(2173)). r: rmtdat.trans, origin.
void part_frame(const double* p, double* t, bool attachment = true);
// Unit vector of a 3-vector (2-vector): ok 1, or ok 0 and a zero vector when the length is
// not above the zero tolerance. vector and unit may be the same array.
void untv3(const double* vector, int32_t& ok, double* unit);
void untv2(const double* vector, int32_t& ok, double* unit);
// Angle of the vector (x, y) in radians, 0 up to 2 pi.
void arctan(const double& y, const double& x, double& angle);
// Part coordinate rotation by a code 1..6 (s = +1 forward, -1 back) and the rotation of a
// point about a coordinate axis (radians, right-hand rule).
void invaxs(double* v, int32_t code, double s);
// A tool axis or offset vector re-expressed for a head attachment's spindle direction
// (code 1 +X, 2 +Y, 3 +Z, 4 -X, 5 -Y, 6 -Z; s = +1 or -1); with a 5th axis the plane codes
// I(2) and I(3) follow the direction until the next call. r, w: invtxs (motion_areas.h).
void invtax(double* v, int32_t code, double s);
// q the point p turned by a radians about axis k (1 X, 2 Y, 3 Z; any other k: unchanged).
void rotpt(const double* p, double* q, double a, int32_t k);

// Four- and five-axis kinematics (kinematics.cpp). Angles are degrees outside these
// routines; ang[a][j] is the angle of axis a (0 the 4th, 1 the 5th) in solution j (0 the
// first, 1 the second), viol[j][a] its limit code (0 within, 1 above the maximum, 2 below the
// minimum) and nviol[j] the sum of the codes of solution j. The axes: plane I(2), I(3) (1
// about X, 2 about Y, 3 about Z), type I(4), I(5) (0, 1 a table, 2, 3 a head), counted the
// other way with L(570), L(571); the inclined head L(698) with R(1193).
//
// One rotary axis (the 4th, the 5th) applied to a point p and an offset vector v by a
// radians: a table turns the point, a head the offset vector.
void rotpt4(const double* p, const double* v, double a, double* pout, double* vout);
void rotpt5(const double* p, const double* v, double a, double* pout, double* vout);
// The two angle solutions of the tool axis of p (a part point in the frame of part_frame),
// rounded to the resolutions R(16), R(17), with their travel codes (limrot); a 5th angle the
// tool axis leaves open is the ROTATE target, the angle before locking or the previous one.
// An inclined head of inclination 0 gets message 8 and is taken as upright. r: rmtdat
// (rotate_angle, unrounded and previous machine point, rotary and conversion offsets),
// lmtdat.rotate_flags, R(1092), R(1093), the travel limits R(7..12).
void cvpt5(const double* p, double ang[2][2], int32_t nviol[2], int32_t viol[2][2]);
// The solution in use and the unrounded machine point q of the part point p (after the part
// rotation; without the rotary angle offsets and the rotary centre): one rotary axis needs the
// tool axis in its plane (message 121, else the previous angles); with both solutions beyond
// the travel a production centre locks one axis at the middle of its travel (messages 116,
// 117, flag 1), another machine keeps the previous angles (message 39); with one solution
// within, the other is the rejected point R(1241..1245); with both, the nearer to the previous
// angles. r, w: I(1636), L(819), L(820), imtdat.solution_chosen, the lock I(2171), I(2172),
// R(1240); w: rmtdat.cl_point (tool axis), machine_point and rotate_angle (previous angles).
void cnvpt5(const double* p, double* q, int32_t& flag);
// q the machine point of the part point p for the angles of solution k (1 or 2; any other k
// the first): the tables turn the point, the heads the tool offset with the pivot M(44), the
// centres M(25..27) between the axes. r: rmtdat.tool_offset, the head attachment I(2173) with
// R(1257..1259), I(2158), R(1092), R(1093).
void cnvert(const double* p, const double ang[2][2], int32_t k, double* q);
// The lock of SET/LOCK applied to the machine point q: the locked rotary axis (I(2172) 4 to
// 6) turns to R(1240) with the point, or a locked linear axis (1 to 3) keeps R(1240) while the
// axis of the plane I(2171) turns the point about it; code the travel code of the angle
// (limrot). A lock whose plane has no rotary axis gets message 125 and leaves q. r:
// rmtdat.prev_machine_point, M(7..9), M(41). w: I(2171) (the plane of the locked axis).
void lokpos(double* q, int32_t& code);
// The polar point q (radius, 0, Z, angle, 0) of p on a production centre: the side of the
// radius by I(1387) (1 the closer, 3 the negative), a point at the centre keeps the previous
// angle, and so does a point opposite it, with the radius negated, where the tool may cross
// the centre line (lmtdat.rotary_conversion[2]); a ROTATE target (lmtdat.rotate_flags[0]) is
// taken. r: rmtdat.prev_machine_point, rotate_angle, L(570). w: lmtdat.rotate_flags[0].
void cnvpol(const double* p, double* q);
// x clamped to -1 .. 1 (a cosine or sine worked out from rounded values).
void maxone(double& x);
// p moved along the unit vector u to where the line leaves the sphere of radius r about c;
// a line that misses the sphere takes its point nearest the centre.
void ph020(double* p, const double* u, double r, const double* c);
// The multi-axis core of cnvbck: machine point t (rotary centre and last conversion
// offsets taken off) to the point p relative to the rotary centre, with its tool axis.
// ax: the plane and type codes I(2), I(3), I(4), I(5); rev: L(570), L(571); off the tool
// offset, cc the centres M(25..27).
void cnvbk5(const double* t, const double* off, const int32_t* ax, const double* cc, double* p,
            const int32_t* rev);

// The register of the third linear axis written with selector t (the machine's I(6), or the
// selector of a move): 2 W (register 9), 3 V (register 8), else Z (register 3).
constexpr int32_t third_axis_register(int32_t t) { return t == 2 ? 9 : t == 3 ? 8 : 3; }
// The register of the machine's spindle axis, by I(6).
inline int32_t spindle_axis_register() { return third_axis_register(I(6)); }
// The reals of one point of the current motion record: 6 with a tool axis, else 3.
inline int32_t reals_of_a_point() { return imtdat.reals_per_point == 6 ? 6 : 3; }
// The code in force of the functional group of function code n, 0 when none.
inline int32_t group_code_in_force(int32_t n) {
  const int32_t g = n >= 1 && n <= 600 ? I(kCodeGroup + n) : 0;
  return g >= 1 && g <= 100 ? I(kCodeInForce + g) : 0;
}

// Linear and rapid moves (moves.cpp). x, y 1 when the first and second axis may move, t the
// selector of the third axis (0 none), r the rotary axes (1 fourth, 2 fifth, 3 both).
//
// The move to rmtdat.output_point: which axes move, and its blocks in the order the machine
// allows (the axis-motion order I(1032)), with the clamp blocks of the rotary axes; with
// L(814) the rotary-only moves that follow are joined to it (rtrdhd). r, w: rmtdat (output,
// previous points, travel), lmtdat, the register flags.
void linmot(int32_t x, int32_t y, int32_t t, int32_t r);
// A rapid move to the machine point: in one block or in two (the spindle axis apart from the
// plane axes, by the direction). w: rmtdat.output_point, lmtdat.rapid, imtdat.rapid_moves.
void rapmot();
// A rapid move of the plane axes to p (machine X, Y, Z), the spindle axis staying.
void xyout(const double* p);
// A rapid move of the spindle axis to v.
void zout(double v);
// A linear axis wrapped onto a rotary axis: m = 1 rapid, 2 linear, 3 FROM (convert only).
void subrot(int32_t m);
// The corner at the end of the move: its cosine and, without spans, the slowdown code.
void slomot();
// The multi-axis move to the machine point cut into straight pieces (multiaxis_linearise.cpp)
// until the midpoint of each piece, converted back, lies within the tolerance M(40) of the
// midpoint of its CL points: message 42 when a piece does not come within it in 20
// shortenings (or the move would take more pieces than one move may), message 40 when a
// shortening changes the rotary solution; the rest of the move then goes out whole. r, w:
// rmtdat (CL, machine and previous points), I(1636) and the solution state of convpt.
void mlxmot();

// Linear block output, coordinate words and travel limits (linear_output.cpp).
//
// The block of a move (x, y, t as linmot): the adjust, compensation and spindle checks, the
// coordinate words, the feed and motion codes, the time, and setup. r, w: rmtdat, lmtdat,
// lppmsc (switch, slowdown), xcomon.
void linout(int32_t x, int32_t y, int32_t t);
// The coordinate registers of the axes that move from rmtdat.output_point, with the listing
// columns and the travel limits (limits). w: xcomon, register flags.
void setcrd(int32_t x, int32_t y, int32_t t);
// align with a full position due.
void align_full_position();
// After a tool change (lmtdat.full_position): the alignment codes and the full position in
// the next block. r: toolrun.first_head, rppmsc (index direction). w: register flags, codes.
inline void align() {
  if (lmtdat.full_position) align_full_position();
}
// The same for a block that a post command writes itself (LOAD, TURRET, TMARK): that block is
// the alignment block, so the first motion after it does not align again.
void align_in_command();
// The motion code of the move being built (rapid, feed, ZERO's code, the NURBS code).
// r, w: lppmsc (ZERO asked for).
void gset();
// v[k - 1] checked against the travel limits of axis k: a message when beyond (the value is
// kept).
void limits(double* v, int32_t k);
// |p - q| within tol.
inline bool peqztl(double p, double q, double tol) { return std::fabs(tol) >= std::fabs(p - q); }
// v clamped to max (r 1) or min (r 2), r 0 when within, with a tolerance of 1e-9. Inline:
// the feed of every point is held to its limits.
inline void minmxf(double max, double min, double& v, int32_t& r) {
  if (v > max && !peqztl(max, v, 1e-9)) {
    v = max;
    r = 1;
  } else if (v < min && !peqztl(min, v, 1e-9)) {
    v = min;
    r = 2;
  } else {
    r = 0;
  }
}

// The factor rndf rounds by at resolution res with n decimals (the resolution's 10^-n
// parts, or the resolution itself for n of 0 or less); 0 for a resolution of (nearly) 0,
// at which rndf gives 0.
inline double rndf_factor(double res, int32_t n) {
  if (std::fabs(res) < 1e-10) return 0.0;
  return n > 0 ? 1.0 / (power_of_ten(-n) * res) : 1.0 / res;
}
// v rounded to the nearest multiple of res x 10^-n (n > 0) or of res (n <= 0); 0 for a
// resolution below 1e-10. Inline: the kinematics round every angle of every point. r, w:
// rndfct (motion_areas.h), the factors of the last two resolutions asked for.
inline double rndf(double v, double res, int32_t n) {
  if (std::fabs(res) < 1e-10) return 0.0;
  double a;
  if (res == rndfct.res[0] && n == rndfct.n[0]) {
    a = rndfct.factor[0];
  } else if (res == rndfct.res[1] && n == rndfct.n[1]) {
    a = rndfct.factor[1];
  } else {
    a = rndf_factor(res, n);
    const int32_t k = rndfct.next;
    rndfct.res[k] = res;
    rndfct.n[k] = n;
    rndfct.factor[k] = a;
    rndfct.next = 1 - k;
  }
  return rnd_units(v * a) / a;
}
// The block in two, the last stretch at the corner feed (deceleration spans, L(689)).
void despan(int32_t x, int32_t y, int32_t t);

// Angles, inline here: the angle solutions ask for them at every point.
//
// a reduced into [0, 360): 360 (within 1e-8) is 0, a value within 1e-8 below 0 stays.
inline double ang360(double a) {
  if (a >= 0.0 && a <= 359.9) return a;  // within the turn already (most angles)
  // Less than a turn below 0 (and not within 1e-8 of it): one turn up, as the loops below
  // turn it.
  if (a < -1e-8 && a >= -360.0) return a + 360.0;
  if (!std::isfinite(a)) return a;
  // A huge angle is brought near the range first, so that the loops below end quickly.
  if (std::fabs(a) > 720.0) a = std::fmod(a, 360.0);
  while (a > 360.0 || std::fabs(a - 360.0) <= 1e-8) a -= 360.0;
  while (a < 0.0 && std::fabs(a) > 1e-8) a += 360.0;
  return a;
}
// The travel-limit code of rotary angle a of axis s (1, 2): 0 within, 1 above the maximum
// R(7 + 2s), 2 below the minimum R(8 + 2s), the angle rounded to the axis resolution first.
inline void limrot(double a, int32_t s, int32_t& code) {
  double max = R(7 + 2 * s), min = R(8 + 2 * s);
  if (max <= min) min -= 360.0;
  if (L(7 + s)) {
    if (a > max) {
      max += 360.0;
      min += 360.0;
    }
  } else if (std::isfinite(a) && std::isfinite(max)) {
    if (a - max > 720.0) a = max + std::fmod(a - max, 360.0);  // a huge angle first
    while (a > max) a -= 360.0;
  }
  // Rounding moves the angle by at most half a step, and the step is at most R(15 + s): an
  // angle that far inside both limits is within them, rounded or not.
  const double step = std::fabs(R(15 + s));
  if (step >= 1e-10 && a - step >= min && a + step <= max) {
    code = 0;
    return;
  }
  a = rndf(a, R(15 + s), I(7 + s));
  minmxf(max, min, a, code);
}

// Rotary axis words (rotary_words.cpp). s the axis, 1 the 4th, 2 the 5th (any other value
// does nothing); its word is register 16 + s, its angle entry 2 + s of the output point.
//
// The word of axis s for the coming block from the machine angle: rounded to the resolution
// (message 127 + s beyond the rounding L(839 + s) allows), the direction by the mode I(1291 +
// s) (signed angle, magnitude, M codes 162 to 165, always one way, shortest) and the ROTATE
// direction, the travel check (rotchk); a word that turns or is forced goes into the block.
// r, w: rmtdat (output and previous output point, rotate_direction, rotary_travel,
// rotary_travel_reference, travel), lmtdat.rotary_in_block, xcomon, L(892 + w), L(236 + w),
// I(1296 + s).
void rotset(int32_t s);
// The target a of axis s with the rotation d checked against the travel: renumbered by whole
// turns into it, in modes 2 and 8 with the table reset (message 118; the retract out of the
// part and the re-engage around it with L(818), R(1237..1239), the texts C(491), C(492), the
// unwind code C(493) by I(2169), the reset block of code 432); a target the travel cannot
// take keeps the previous position (message 39, d 0). w: the axis travel, the blocks.
void rotchk(int32_t s, double& a, double& d);
// After a feed move (L(814)): the rotary-only moves that follow, within R(1236) on the
// linear axes and turning one axis the same way below a turn (half a turn in the shortest
// mode), are joined: the point index moves to the last one, whose record becomes the current
// record when it lies ahead (read through the connected CL reader), and the ROTATE
// direction of the turning axis is set; true when a point was joined. r: the current CL
// record, the CL file (cl_look_ahead). w: imtdat.point_index, rmtdat.rotate_direction, the
// current CL record.
bool rtrdhd();
// Reading the next record into the current CL record is the CL reader's work (clread), which
// lies above the motion processor: the run connects it before the first record
// (connect_post_words). While none is connected rtrdhd joins only the points of the record
// in hand, and the wire-EDM compensation reads no record again.
void set_cl_reader(void (*read)());
// The next record into the current CL record through the connected reader; false while none
// is connected.
bool read_cl_record();

// Rotary travel limits and solution changes (rotary_limits.cpp). s the axis, 1 the 4th, 2
// the 5th.
//
// code: 0 when the coming rotary move of axis s keeps within its travel, or when renumbering
// its target by whole turns brings it there (a travel narrower than a turn always counts as
// kept), else 1 or 2: the target lies above or below the travel, or, in the magnitude modes
// 2 and 8, the table could not be reset to reach it. Also the first steps of rotset: the
// rotary register, I(1291 + s) by L(454 + s), the ROTATE direction cleared in mode 6. r:
// rmtdat (machine point, previous output point, rotate_direction). w: rmtdat.output_point.
void limchk(int32_t s, int32_t& code);
// The machine point becomes the point of the move from the previous machine point to the
// target R(1241..1245) where axis s meets the limit it runs into, the other coordinates at
// the same fraction of the move. false (the machine point unchanged) when the move does not
// meet that limit between its ends (a rotation of 0 among them). r: rmtdat.prev_machine_point,
// R(1241..1245), the travel limits. w: rmtdat.machine_point.
bool limpos(int32_t s);
// A change of the rotary solution repositioned: from the previous point the tool retracts
// along its axis onto the clearance sphere about the centre of rotation M(7..9) - M(25..27)
// (radius R(1237), or the previous point's distance when that is larger; C(491) first),
// turns there to the previous part point in the solution in use (a rapid), approaches it to
// R(1238) above at the maximum feed, C(492), and feeds in at R(1239) (L(817) per
// revolution); message 119 when the solution in use lies beyond the travel at the previous
// point (nothing moves). res 1 when the combined rotary moves that follow (L(814)) took the
// point over. r: R(1236..1239), M(2). w: the previous points, lmtdat.rotary_reposition, the
// blocks.
void rotopp(int32_t& res);

// Index tables and rotary clamps (index_tables.cpp).
//
// The index table of the 4th axis stepped from the stop of its previous register to the stop
// of its target (the machine angle): I(983) 3 a block of code 259 for each stop, 5 a block of
// the forced 4th-axis word for each stop, 6 one block of the stop's M code I(1712 + i). The
// stops are the first I(984) (at most 36) angles R(860...), ascending: the target's is the
// first at or past it, else the last. Message 9 and no block for a table without stops or a
// target that is not a number, message 5 for more stops than the table holds. The table
// then stands at the stop: the machine angle takes it. r: I(983), I(984), R(860..895),
// I(1713..1748). w: L(8), I(895), rmtdat (the 4th machine angle, rotary register and its
// previous value).
void rotsel();
// The three-digit index table: the signed angle of the 4th-axis word (the sign of angle
// rule, whole degrees) as three blocks of word 31, the hundreds, tens and units digits each
// added to the base I(1704) (I(1705) for a negative angle), code 18 with the first. Message 9
// and no block for a target that is not a number (the table stays). w: L(455), L(8), I(8),
// R(16), I(895).
void hypdex();
// Automatic clamping (L(793), not in turning mode): k 1 the 4th axis moves and the 5th
// stands, 2 the other way, 3 both move, 4 neither; an axis that must move and is clamped is
// unclamped, one that must stand and is not is clamped, the 4th first. The first call
// writes both codes. r, w: lmtdat.clamp_states (known, 4th clamped, 5th clamped).
void aclamp(int32_t k);
// One clamp block: k 1 the 4th clamp on, 2 off, 3 the 5th on, 4 off; the code text C(484 + k)
// of I(2137 + k) characters after the sequence number, with a dwell block of R(115) seconds
// first when L(431) asks; nothing when the axis word is not valid or the code empty. r:
// C(485..488), I(2138..2141), I(1686), I(1687), L(431), R(115). w: the NC and listing lines.
void acout(int32_t k);

// Machining time (machining_time.cpp).
//
// The length d of the move from b to a (mode 0: the first call of a block, with the rotary
// part). w: rmtdat.move_length.
void discal(int32_t mode, const double* a, const double* b, double& d);
// The time of the block by its kind (punch, cycle, rapid, surface speed, feed), added.
// r: rmtdat.move_length, icycdt, lmtdat, the feed and speed in force.
void setime();
// t the time of a canned-cycle block (out).
void cytime(double& t);
// t the time of a move under constant surface speed with feed per revolution (out).
void sfmtim(double& t);
// t minutes added to the run, the tool in use and (vpo merging) the head. w:
// rmtdat.machining_time, rppmsc (tool times), rmrgdt.
void timadd(double t);

// Canned cycles (cycles.cpp, cycle_simulation.cpp).
//
// The parsers read the CYCLE record after its type word; cycmot makes the hole at the
// machine point; cycout writes one cycle block of a kind (0 at the hole, 1 a
// definition, 2 execution with X, Y, Z, 3 execution in rapid mode, 4 a definition with a
// block for each word, 5 execution with X, Y); cyonsb cancels the cycle before a move that
// is not a cycle; cycsim makes the hole of a cycle the machine has no code for.
void cyparm();
void cdrill();
void cybore();
void cyctap();
void cycmot();
void cycout(int32_t kind);
void cyonsb();
void cycsim();
// The program stop of a manual cycle is the STOP post word's work, which lies above the
// motion processor: the run connects it before the first record (connect_post_words). While
// none is connected a manual cycle writes no stop block.
void set_program_stop(void (*stop)());

// Feed, rapid and dwell words (feed_words.cpp).
//
// The feed word (register 24) and feed mode of the move being built, rapid feed included.
// r, w: M(1), lmtdat (feed restate, rapid feed word), the feed of time_feed.
void fedset();
// The feed-rate mode I(1028) and its code. r: ippmsc (SET/MODE feed output), lmtdat.
void gfdset();
// The rapid feed word settings of the move (short moves with L(596)). w: imtdat.rapid_set,
// lmtdat, rmtdat.rapid_feed.
void rapset();
// The dwell of t seconds into register 30 (in the machine's dwell form), with its codes.
void dwlset(double& t);

// Spindle speed, ranges and constant surface speed (spindle_speed.cpp).
//
// Under constant surface speed the speed for the radius of the move, within the range, and
// the speed in force kept in step. r: lspndt, rspndt, rmtdat, imrgdt.
void spnchk();
// The speed table of the range: speed becomes the table's speed, code its code.
void rpmtbl(double& speed, double& code);
// The range codes of the range in use: force, write (1 a block), counter the synchronisation
// counter. r, w: rspndt.last_range.
void ranges(int32_t& force, int32_t& write, int32_t& counter);
// The synchronisation number of a spindle block (counter steps by I(1208)).
void spnsyn(int32_t& counter);
// The range value x into register n ahead of its digits (added to it, scaled below the
// register's digit count).
void sprang(int32_t n, double& x);
// The speed of the next cut, looked for ahead in the CL file (atend 1 when none).
void spahed(double& speed, int32_t& atend);
// x made odd (rule 1) or even (rule 2), at most 32766.
void odeven(double& x, int32_t rule);

// Lathe threading: the threading block of the point THREAD armed, and the check of a
// thread cycle that makes its own approach and return (answer 1: drop the record).
void thdmot();
void thdchk(int32_t& answer);
// The start of the approach, kept by the thread check from the record before THREAD to
// the record after the threading block.
struct ThreadCheckArea {
  double start_point[3];
};
extern ThreadCheckArea thread_check_area;

// Tool-length adjustment (tool_length.cpp). adjcd: k the slot of ADJUST (raised past the
// words it takes), v the 1-based number of its value among the record's values, done 1 when
// it took one; it sets R(49) and the ADJUST,OFF flag of lppmsc.
void adjcd(int32_t& k, int32_t& v, int32_t& done);
// The adjust word with the spindle-axis move when it is due (L(447)), the held coolant code.
void adjset();
// The adjust of a block with axes x, y, t (as linout). r, w: adjsel (motion_areas.h).
void adjsub(int32_t x, int32_t y, int32_t t);
// The last pre-selected T word written with motion (-1 before the first).
double& adjust_last_selection();

// Cutter compensation (cutter_compensation.cpp). The side is that of the ON code 107: RIGHT
// when its text is that of code 110, else LEFT.
//
// The CUTCOM codes that wait for a move (I(2145)) into the block of x, y, t (as linout), with
// message 112 when the move is not of the kind I(990) or I(991) asks for. w: I(2145), lppmsc
// (start pending, offset register pending, the user-text flags), register 29, the codes.
void ccmchk(int32_t x, int32_t y, int32_t t);
// The start-up of type 2 at CUTCOM/ON, from the first move ahead (message 90 when none): the
// direction in registers 21 and 22 in a linear block, then the ON code with it in I and J and
// the offset register; incremental in absolute mode. The CL file is left where it was.
void gecut();
// The P, Q vector (type 3) or the P, V code (type 5) of the block being built (kind 0
// straight, 1 an arc, 2 the last arc of its circle), from its direction and the next one the
// records ahead give. r, w: pqflags (motion_areas.h), lppmsc (start and end pending,
// compensation on), registers 21, 22 and 29 and the coordinate flags.
void cincut(int32_t kind);
// The corner vector for a unit radius of the incoming direction in (negated in place) and
// the next direction: vector (2 values); flag 1 when a component was clamped to 3.2767.
void cutvec(double* in, const double* next, double* vector, int32_t& flag);
// The direction code of in (negated in place) and next, by the bisector in steps of 45
// degrees; 40 with message 103 and a zero register 29 for any other. r: lppmsc (start and end
// pending).
void cutpv(double* in, const double* next, int32_t& code);
// Type 6: the fifth axis along the cutting direction of the block (kind 1 an arc), turned
// first in a block of its own when the block starts in another direction. w:
// rmtdat.machine_point[4], the fifth-axis word (rotset), lppmsc (start pending).
void gricut(int32_t kind);

// Wire EDM (wire_edm.cpp). The upper-guide words of a four-axis wire EDM are registers 21
// (U) and 22 (V): guide offsets or wire inclination angles, by the output mode I(1710).
//
// One EDM move to the output point, with the wire height before the first EDM block and the
// guide words. r: rmtdat (CL point's tool axis, machine, previous output point), ledmdt,
// lppmsc (compensation on). w: redmdt, ledmdt, registers 14, 21, 22, the travel.
void edmmot();
// An inclination angle into register 21 (mode 1 or 4) or 22 (mode 2 or 3): modes 1 and 2
// work it out from the wire direction and a direction (mode 1 the one in
// redmdt.angle_work, mode 2 redmdt.unit_move), modes 3 and 4 take value; 180 degrees or
// more become negative. value returns the angle. w: redmdt.angle_work, ledmdt (first U, V).
void edmmsb(int32_t mode, double& value);
// Compensation with block rearrangement (I(958) = 4): mode 1 the start at the first motion
// record after CUTCOM/ON (the current record), mode 2 the end at CUTCOM/OFF. Reads the CL
// file ahead and again. r, w: rmtdat.edm_data (the state saved at the start), imtdat.edm_state
// (record positions), lmtdat (CUTCOM/OFF ahead, the circle lead-in and lead-out flags),
// lppmsc (compensation on, its register and the short-path request), M(55).
void agicut(int32_t mode);
// The move held at a compensation start, written without compensation from the state the
// start saved; the current state and the current record are kept.
void agicc();

// Punch press (punch_press.cpp). State in the cycle areas (punch state A, nibble state B,
// the twenty code entries) and R(1206), the hits of the block being written.
//
// The point of a punch press: a positioning move, a single punch or a nibbling move, by
// the move and the cycle type. r: lmtdat (rapid, cycle, circle), icycdt, lcycdt.
void punmot();
// The block of a positioning move (k 1), a single punch (2) or the initial hit of a nibble
// cycle (3), with its punch codes.
void punout(int32_t k);
// The punch codes of pair k (1 nibble on, 2 off, 3 start, 4 punch on, 5 punch off) on for
// the next block; a pending code of their group goes out first. w: icycdt.punch_codes.
void punset(int32_t k);
// Nibbling to the point, along the circle when one is prepared: by step (m 1) or by
// scallop height (2), in the output form I(1424). Messages 97 and 98 for a distance between
// punch centres clamped to M(42), M(43).
void punnib(int32_t m);
// t the time of a punch-press block (out): the move at the rapid or the programmed feed
// (I(1707)) and R(1206) hits at I(1708) a minute.
void puntim(double& t);

// NURBS output (nurbs.cpp): the words ORDER (1050), KNOTS (1051) and control point (1052)
// of the current CL record, collected and written as one curve in the format I(8015);
// status -1 for a format the output has no form for. Messages go to the console.
// r, w: nurbs_curve (motion_areas.h), lppmsc (the NURBS code requested), the NURBS prefix
// flag of the post words.
void nrbmot(int32_t& status);

// Beside the output registers: the per-minute feed of the block being built (used for
// the machining time) and the spindle speed in force in rpm (per-revolution feeds,
// dwells in revolutions and the machining time). SPINDL sets the speed; spnchk keeps it
// in step with constant surface speed.
// Both are elements of the output registers' area (161 and 162).
inline double& time_feed() { return xcomon.time_feed; }
inline double& spindle_speed() { return xcomon.speed_in_force; }

// The preset block of a FROM record (L(838) with I(766) = 1) is the RESET post word's work,
// which lies above the motion processor: the run connects it before the first record
// (connect_post_words). While none is connected a FROM writes no preset block.
void set_from_preset(void (*preset)());
