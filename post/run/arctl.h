// Chord linearisation of circular motion given as MOVARC in ISO 4343 input, and the TOL
// post word that sets its tolerance.
//
// The chords are worked out in a frame whose third axis is the circle axis: a point is taken
// into the frame with h100 and back with the transpose (h110); its first two coordinates then
// lie in the plane of the arc.
#pragma once

#include <cstdint>

// TOL: the chord tolerance becomes value 1 of the current record times the length factor.
// Without a value, message 6; a value that is not above 0, message 9; the tolerance is then
// kept.
void arctl();

namespace chord {

// Zero tolerance of the vector routines (the one of isorel).
constexpr double kZero = 1.0e-10;

// Unit vector of a 3-vector (2-vector): ok 1, or ok 0 and a zero vector when the length is
// not above the zero tolerance. The vector and the result may be the same array.
void untv3(const double* v, int32_t& ok, double* unit);
void untv2(const double* v, int32_t& ok, double* unit);
// Angle of the vector (x, y) in radians, 0 up to 2 pi.
void arctan(double y, double x, double& angle);

}  // namespace chord

// Frame of a unit axis a, rows: u = (0, a3, -a2) when |a2| > 0.9, else (a3, 0, -a1), made a
// unit vector; then a x u; then a.
void h099p(const double* axis, double* frame);
// Squared distance of two plane points (the first two coordinates).
double h200(const double* a, const double* b);

// The chords of an arc in the frame's plane: radius r, start s, centre c and end e (frame
// coordinates), tolerance t (the largest arc height of a chord). count is the number of
// chord points between start and end: -1 when there is no arc (radius or plane distance of
// start and end within the zero tolerance), 0 when the radius is within the tolerance; first
// is the angle of the first chord point from the start, later the step of every further one,
// total the angle from start to end (the first step twice plus later count - 1 times).
void numchd(double r, const double* s, const double* c, const double* e, double t, int32_t& count,
            double& first, double& later, double& total);
// The chord point at angle from the start s about the centre c, at radius r, in the plane
// (the first two coordinates of point).
void nxtchd(const double* c, const double* s, double r, double angle, double* point);
