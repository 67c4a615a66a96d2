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

#include <cstdint>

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

// Linear and rapid moves.
void linmot(int32_t x, int32_t y, int32_t t, int32_t r);
void rapmot();
void xyout(const double* p);
void zout(double v);
// A linear axis wrapped onto a rotary axis: m = 1 rapid, 2 linear, 3 FROM (convert only).
void subrot(int32_t m);
// The corner at the end of the move: its cosine and, without spans, the slowdown code.
void slomot();

// Linear block output, coordinate words and travel limits.
void linout(int32_t x, int32_t y, int32_t t);
void setcrd(int32_t x, int32_t y, int32_t t);
void align();
void align_in_command();
void gset();
void limits(double* v, int32_t k);
void minmxf(double max, double min, double& v, int32_t& r);
bool peqztl(double p, double q, double tol);
double rndf(double v, double res, int32_t n);
// The block in two, the last stretch at the corner feed (deceleration spans, L(689)).
void despan(int32_t x, int32_t y, int32_t t);

// Angles.
double ang360(double a);
void limrot(double a, int32_t s, int32_t& code);

// Machining time.
void discal(int32_t mode, const double* a, const double* b, double& d);
void setime();
void cytime(double& t);  // t the time of a canned-cycle block
void timadd(double t);

// Canned cycles. The parsers read the CYCLE record after its type word; cycmot makes the
// hole at the machine point; cycout writes one cycle block of a kind (0 at the hole, 1 a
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

// Tool-length adjustment. adjcd: k the slot of ADJUST (raised past the words it takes),
// v the 1-based number of its value among the record's values, done 1 when it took one.
void adjcd(int32_t& k, int32_t& v, int32_t& done);
void adjset();
void adjsub(int32_t x, int32_t y, int32_t t);
// The last pre-selected T word written with motion (-1 before the first).
double& adjust_last_selection();

// Cutter compensation. ccmchk puts the CUTCOM codes that wait for a move into the block
// (x, y, t the axes the block may carry, as linout takes them); gecut writes the I, J
// start-up blocks of type 2 at CUTCOM/ON; cincut sets the P, Q vectors (type 3) or the P, V
// code (type 5) of a block (kind 0 straight, 1 an arc, 2 the last arc of a circle), with the
// corner vector cutvec and the direction code cutpv of the incoming direction in (negated in
// place) and the next direction; gricut turns the fifth axis along the cutting direction
// (type 6; kind 1 an arc, 0 straight).
void ccmchk(int32_t x, int32_t y, int32_t t);
void gecut();
void cincut(int32_t kind);
void cutvec(double* in, const double* next, double* vector, int32_t& flag);  // flag 1: clamped
void cutpv(double* in, const double* next, int32_t& code);
void gricut(int32_t kind);

// Routines that this build has as stand-ins (standins.cpp): the plain path of a machine
// without the feature, or the simplest output the post words rely on.
void rotset(int32_t s);                        // rotary word of axis s
void aclamp(int32_t kind);                     // rotary clamp blocks (1 4th, 2 5th, 3 both, 4 none)
void sfmtim(double& t);                        // time of a block under constant surface speed
void puntim(double& t);                        // time of a punch-press block
void punset(int32_t mode);                     // nibbling of a punch press (mode 2 off)
void agicut(int32_t mode);                     // wire-EDM compensation: 1 lead-in, 2 lead-out
void edmmsb(int32_t kind, double value);       // wire-EDM taper: kind 3 the slope, 4 the second value
void nrbmot(int32_t& status);                  // the NURBS words; may set the dispatcher's status
// Rotary axis a (1 the fourth, 2 the fifth): beyond 1 when its machine angle lies outside
// the travel limits; limpos puts the machine point where the move to the target
// R(1241..1245) meets the limit.
void limchk(int32_t a, int32_t& beyond);
void limpos(int32_t a);
void rotsel();                                 // index table stepped to the target stop
void hypdex();                                 // three-digit index table
// Machine point q (5 values) of a CL point after part rotation p (6 values) by the
// multi-axis kinematics; flag 1 when a rotary axis was constrained.
void cnvpt5(const double* p, double* q, int32_t& flag);
void mlxmot();                                 // the multi-axis move of the point, linearised
void agicc();                                  // wire-EDM move held at a compensation start

// Beside the output registers: the per-minute feed of the block being built (used for
// the machining time) and the spindle speed in force in rpm (per-revolution feeds,
// dwells in revolutions and the machining time). SPINDL sets the speed; spnchk keeps it
// in step with constant surface speed.
double& time_feed();
double& spindle_speed();

// The preset block of a FROM record (L(838) with I(766) = 1) is the RESET post word's work,
// which lies above the motion processor: the run connects it before the first record
// (connect_post_words). While none is connected a FROM writes no preset block.
void set_from_preset(void (*preset)());
