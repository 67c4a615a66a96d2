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
#include "post/output/output.h"

// Dispatcher and motion state.
void pp_motion();
void fromv();
void clrflg();
void udtaft();

// Part to machine and back.
void convpt(double* p, double* q);                 // p CL point (6), q machine point (5)
void cnvpt(const double* p, double* q, int32_t& flag);
void cnvxyz(const double* p, double* q);           // 3 values in, 3 out
void cnvbck(const double* q, double* p);           // machine point (5) -> CL point (6)
// The part point p in the frame of the kinematics: TRANS and ORIGIN, the part coordinate
// rotation and (attachment) the tool axis of the head attachment in use.
void part_frame(const double* p, double* t, bool attachment = true);
void untv3(const double* vector, int32_t& ok, double* unit);
void untv2(const double* vector, int32_t& ok, double* unit);
void arctan(const double& y, const double& x, double& angle);
// Part coordinate rotation by a code 1..6 (s = +1 forward, -1 back) and the rotation of a
// point about a coordinate axis (radians, right-hand rule).
void invaxs(double* v, int32_t code, double s);
// A tool axis or offset vector re-expressed for a head attachment's spindle direction
// (code 1 +X, 2 +Y, 3 +Z, 4 -X, 5 -Y, 6 -Z; s = +1 or -1); with a 5th axis the plane codes
// I(2) and I(3) follow the direction until the next call.
void invtax(double* v, int32_t code, double s);
void rotpt(const double* p, double* q, double a, int32_t k);

// Four- and five-axis kinematics. Angles are degrees outside these routines; ang[a][j] is
// the angle of axis a (0 the 4th, 1 the 5th) in solution j (0 the first, 1 the second),
// viol[j][a] its limit code (0 within, 1 above the maximum, 2 below the minimum) and
// nviol[j] the sum of the codes of solution j.
// One rotary axis applied to a point p and an offset vector v (radians): a table turns the
// point, a head the offset vector.
void rotpt4(const double* p, const double* v, double a, double* pout, double* vout);
void rotpt5(const double* p, const double* v, double a, double* pout, double* vout);
void cvpt5(const double* p, double ang[2][2], int32_t nviol[2], int32_t viol[2][2]);
// The solution in use (I(1636)) and the unrounded machine point q of the part point p
// (after the part rotation; without the rotary angle offsets and the rotary centre).
void cnvpt5(const double* p, double* q, int32_t& flag);
void cnvert(const double* p, const double ang[2][2], int32_t k, double* q);
void lokpos(double* q, int32_t& code);
void cnvpol(const double* p, double* q);
void maxone(double& x);
void ph020(double* p, const double* u, double r, const double* c);
// The multi-axis core of cnvbck: machine point t (rotary centre and last conversion
// offsets taken off) to the point p relative to the rotary centre, with its tool axis.
// ax: the plane and type codes I(2), I(3), I(4), I(5); rev: L(570), L(571).
void cnvbk5(const double* t, const double* off, const int32_t* ax, const double* cc, double* p,
            const int32_t* rev);

// Linear and rapid moves.
void linmot(int32_t x, int32_t y, int32_t t, int32_t r);
void rapmot();
void xyout(const double* p);
void zout(double v);

// Linear block output, coordinate words and travel limits.
void linout(int32_t x, int32_t y, int32_t t);
void setcrd(int32_t x, int32_t y, int32_t t);
void align();
void align_in_command();
void gset();
void limits(double* v, int32_t k);
void minmxf(double max, double min, double& v, int32_t& r);
bool peqztl(double p, double q, double tol);

// v rounded to the nearest multiple of res x 10^-n (n > 0) or of res (n <= 0); 0 for a
// resolution below 1e-10. Inline: the kinematics round every angle of every point.
inline double rndf(double v, double res, int32_t n) {
  if (std::fabs(res) < 1e-10) return 0.0;
  // The factor of the last two resolutions asked for (the rotary axes ask for theirs at
  // every point), so that it is not worked out again.
  static double kept_res[2] = {0.0, 0.0}, kept_factor[2] = {0.0, 0.0};
  static int32_t kept_n[2] = {0, 0}, next = 0;
  double a;
  if (res == kept_res[0] && n == kept_n[0]) {
    a = kept_factor[0];
  } else if (res == kept_res[1] && n == kept_n[1]) {
    a = kept_factor[1];
  } else {
    a = n > 0 ? 1.0 / (power_of_ten(-n) * res) : 1.0 / res;
    kept_res[next] = res;
    kept_n[next] = n;
    kept_factor[next] = a;
    next = 1 - next;
  }
  return rnd_units(v * a) / a;
}

// Angles.
// a reduced into [0, 360): 360 (within 1e-8) is 0, a value within 1e-8 below 0 stays.
inline double ang360(double a) {
  if (a >= 0.0 && a <= 359.9) return a;  // within the turn already (most angles)
  if (!std::isfinite(a)) return a;
  // A huge angle is brought near the range first, so that the loops below end quickly.
  if (std::fabs(a) > 720.0) a = std::fmod(a, 360.0);
  while (a > 360.0 || std::fabs(a - 360.0) <= 1e-8) a -= 360.0;
  while (a < 0.0 && std::fabs(a) > 1e-8) a += 360.0;
  return a;
}
// The travel-limit code of rotary angle a of axis s: 0 within, 1 above the maximum, 2
// below the minimum. Inline: the angle solutions ask for it four times a point.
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
  // Rounding moves the angle by at most half a step: an angle a whole step inside both
  // limits is within them, rounded or not.
  const double res = std::fabs(R(15 + s));
  const double step = I(7 + s) > 0 ? res * power_of_ten(-I(7 + s)) : res;
  if (res >= 1e-10 && a - step >= min && a + step <= max) {
    code = 0;
    return;
  }
  a = rndf(a, R(15 + s), I(7 + s));
  minmxf(max, min, a, code);
}

// Rotary axis words: the word of axis s (1 the 4th, 2 the 5th) for the coming block, its
// travel check with the table reset, and the combining of consecutive rotary moves.
void rotset(int32_t s);
void rotchk(int32_t s, double& a, double& d);
void rtrdhd();

// Rotary travel limits and solution changes, and the linearised multi-axis move.
void limchk(int32_t s, int32_t& code);
void limpos(int32_t s);
void rotopp(int32_t& res);
void mlxmot();

// Machining time.
void discal(int32_t mode, const double* a, const double* b, double& d);
void setime();
void timadd(double t);

// Feed, rapid and dwell words.
void fedset();
void gfdset();
void rapset();
void dwlset(double& t);  // t the dwell in seconds

// Spindle speed, ranges and constant surface speed.
void spnchk();
void rpmtbl(double& speed, double& code);
void ranges(int32_t& force, int32_t& write, int32_t& counter);
void spnsyn(int32_t& counter);
void sprang(int32_t n, double& x);
void spahed(double& speed, int32_t& atend);
void odeven(double& x, int32_t rule);

// Tool-length adjustment. adjcd: k the slot of ADJUST (raised past the words it takes),
// v the 1-based number of its value among the record's values, done 1 when it took one.
void adjcd(int32_t& k, int32_t& v, int32_t& done);
void adjset();
void adjsub(int32_t x, int32_t y, int32_t t);
// The last pre-selected T word written with motion (-1 before the first).
double& adjust_last_selection();

// Routines of later parts of the motion processor that the core calls; until they are
// built they take the plain path described in post/motion/later_parts.cpp.
void ccmchk(int32_t x, int32_t y, int32_t t);
void cyonsb();
void aclamp(int32_t kind);
void slomot();
void despan(int32_t x, int32_t y, int32_t t);
void cytime(double& t);
void sfmtim(double& t);
void puntim(double& t);

// Beside the output registers: the per-minute feed of the block being built (used for
// the machining time) and the spindle speed in force in rpm (per-revolution feeds,
// dwells in revolutions and the machining time). SPINDL sets the speed; spnchk keeps it
// in step with constant surface speed.
double& time_feed();
double& spindle_speed();

// The RESET post command: with L(838) a FROM is followed by a preset block. The run
// library defines it; a weak stand-in that writes nothing is used while it does not.
void reset();
