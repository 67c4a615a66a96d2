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
void rotpt(const double* p, double* q, double a, int32_t k);

// Linear and rapid moves.
void linmot(int32_t x, int32_t y, int32_t t, int32_t r);
void rapmot();
void xyout(const double* p);
void zout(double v);

// Linear block output, coordinate words and travel limits.
void linout(int32_t x, int32_t y, int32_t t);
void setcrd(int32_t x, int32_t y, int32_t t);
void align();
void gset();
void limits(double* v, int32_t k);
void minmxf(double max, double min, double& v, int32_t& r);
bool peqztl(double p, double q, double tol);
double rndf(double v, double res, int32_t n);

// Angles.
double ang360(double a);
void limrot(double a, int32_t s, int32_t& code);

// Machining time.
void discal(int32_t mode, const double* a, const double* b, double& d);
void setime();
void timadd(double t);

// Routines of later parts of the motion processor that the core calls; until they are
// built they take the plain path described in post/motion/later_parts.cpp.
void fedset();
void spnchk();
void adjsub(int32_t x, int32_t y, int32_t t);
void ccmchk(int32_t x, int32_t y, int32_t t);
void cyonsb();
void rotset(int32_t s);
void aclamp(int32_t kind);
void slomot();
void despan(int32_t x, int32_t y, int32_t t);
void cytime(double& t);
void sfmtim(double& t);
void puntim(double& t);

// The per-minute feed of the block being built (used for the machining time).
double& time_feed();

// The RESET post command: with L(838) a FROM is followed by a preset block. The run
// library defines it; a weak stand-in that writes nothing is used while it does not.
void reset();
