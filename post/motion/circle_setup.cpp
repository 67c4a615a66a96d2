// Set-up of a circle: the circle record's centre, axis and radius with the points of the
// motion that follows (reading ahead into further records of the same circle) become the
// prepared circle of the circle areas, or a state that gives the circle up.
#include <cmath>
#include <cstring>

#include "include/cl_record.h"
#include "include/machine_data.h"
#include "include/motion_state.h"
#include "post/motion/circle_internal.h"
#include "post/motion/circles.h"
#include "post/motion/motion.h"
#include "post/output/output.h"
#include "post/output/output_run.h"
#include "syss/shar/byte_helpers.h"
#include "syss/vn02/vectors.h"

namespace {

constexpr double kDegreesToRadians = 0.01745329251994328;
constexpr double kRadiansToDegrees = 57.29577951308235;
constexpr double kZeroTolerance = 1.0e-10;
constexpr int32_t kSubtypeFrom = 3;
constexpr int32_t kSubtypeContinuation = 6;

int32_t per_point() { return reals_of_a_point(); }

// Reals of the current record after its two header items, in whole points.
int32_t whole_reals() {
  int32_t n = iclrdt.item_count - 2;
  if (n < 0) n = 0;
  if (n > kClValues - 2) n = kClValues - 2;
  return n - n % per_point();
}

// A value of the CL file that arithmetic may be done on: not NaN, not infinite and not
// beyond the largest coordinate (told by the bits: comparing a NaN traps).
bool usable(double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  constexpr uint64_t kExponent = 0x7FF0000000000000ull;
  return (bits & kExponent) != kExponent && std::fabs(v) <= 1e15;
}

// Values too small for any coordinate are taken as 0: the squares of the circle's vector
// lengths would otherwise fall below the normal doubles, which the run traps on.
void flush_tiny(double* v, int n) {
  for (int k = 0; k < n; ++k)
    if (std::fabs(v[k]) < 1e-100) v[k] = 0.0;
}

// Item k (1-based) of a record as read, a subnormal taken as 0 (it would trap).
double item_value(const int32_t* record, int32_t k) {
  uint64_t bits;
  std::memcpy(&bits, record + 4 + 2 * (k - 1), sizeof bits);
  if ((bits & 0x7FF0000000000000ull) == 0) bits &= 0x8000000000000000ull;
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

// The machine image of a CL point; the CL point itself in polar mode.
void to_machine(const double* p, double* q) {
  if (lmtdat.polar_mode) movf(3, p, q);
  else cnvxyz(p, q);
}

// The CL point of a machine point, keeping the rotary angles.
void to_part(const double* q, const double* rotary, double* p) {
  if (lmtdat.polar_mode) {
    movf(3, q, p);
    return;
  }
  const double full[5] = {q[0], q[1], q[2], rotary[0], rotary[1]};
  cnvbck(full, p);
}

// The circle record that follows in the file is the same circle: centre, axis and radius
// agree within twice the machine resolution.
bool same_circle(const int32_t* record) {
  const double f = rclrdt.length_factor;
  const double tol = 2.0 * M(41);
  for (int32_t k = 6; k <= 12; ++k)
    if (!usable(item_value(record, k))) return false;
  for (int k = 0; k < 3; ++k) {
    if (std::fabs(item_value(record, 6 + k) * f - rcircl.centre[k]) > tol) return false;
    if (std::fabs(item_value(record, 9 + k) - rcircl.axis[k]) > tol) return false;
  }
  return std::fabs(item_value(record, 12) * f - rcircl.radius) <= tol;
}

// The values of a motion record read ahead, scaled as the CL reader scales them, in v from
// the third value on; false when the record has no whole point or a value that cannot be
// a coordinate (the record loop then reads it and reports it).
bool continuing_points(const ClAheadRecord& a, double* v, int32_t& count) {
  int32_t n = 0;
  for (int32_t j = 0; j <= a.minor_word_count && j < kClSlots; ++j) n += a.counts[j];
  if (n > kClValues) n = kClValues;
  const int32_t p = per_point();
  const int32_t reals = n - 2 - (n - 2) % p;
  if (reals < p) return false;
  for (int32_t i = 2; i < 2 + reals; ++i)
    if (!usable(a.values[i])) return false;
  const double f = rclrdt.length_factor;
  for (int32_t i = 2; i < 2 + reals; i += p) {
    for (int k = 0; k < 3; ++k) v[i + k] = a.values[i + k] * f;
    flush_tiny(&v[i], 3);
    if (p == 6) {
      int32_t ok = 0;
      double axis[3] = {a.values[i + 3], a.values[i + 4], a.values[i + 5]};
      flush_tiny(axis, 3);
      untv3(axis, ok, &v[i + 3]);
      if (ok == 0) return false;
    }
  }
  count = 2 + reals;
  return true;
}

// Rotary angles of a CL point on a machine whose rotary axes follow the tool axis.
void rotary_angles(const double* p, double* angles) {
  double q[5];
  int32_t flag = 0;
  cnvpt5(p, q, flag);
  angles[0] = q[3];
  angles[1] = q[4];
}

bool follows_tool_axis() {
  return I(1426) == 0 && per_point() == 6 && I(1032) > 7 && I(895) == 1 && (I(1300) != 1 || I(1301) == 1);
}

// The machine-coordinate rounding of the output: a multiple of the machine resolution, an
// axis given as a diameter rounded on the diameter.
void round_point(double* p) {
  for (int k = 0; k < 3; ++k) {
    const bool diameter = diameter_register(k + 1);
    p[k] = diameter ? rndf(2.0 * p[k], M(41), 0) / 2.0 : rndf(p[k], M(41), 0);
  }
}

// In-plane coordinates of v (u along the second axis, w along the first): angles are
// measured from u towards w.
struct PlaneAxes {
  int u, w, n;  // 0-based indices
};
PlaneAxes plane_axes() {
  int32_t first = 0, second = 0;
  indset(icircl.plane, first, second);
  return {second - 1, first - 1, icircl.plane - 1};
}

// v turned by a quarter turn q (1, 2, 3) in the direction of travel, exactly.
void quarter_turns(const double* v, int q, const PlaneAxes& a, double* out) {
  double u = v[a.u], w = v[a.w];
  for (int i = 0; i < q; ++i) {
    const double t = u;
    if (rcircl.direction > 0.0) {  // clockwise: (u, w) -> (w, -u)
      u = w;
      w = -t;
    } else {  // counter-clockwise: (u, w) -> (-w, u)
      u = -w;
      w = t;
    }
  }
  out[a.u] = u;
  out[a.w] = w;
  out[a.n] = v[a.n];
}

// Number of in-plane coordinates in which a and b differ by the machine resolution.
int differing(const double* a, const double* b, const PlaneAxes& p) {
  int n = 0;
  if (std::fabs(a[p.u] - b[p.u]) + 1e-10 >= M(41)) ++n;
  if (std::fabs(a[p.w] - b[p.w]) + 1e-10 >= M(41)) ++n;
  return n;
}

double& quad(int column, int k) { return rcircl.quad_points[column - 1][k]; }

// Approach point m (1..4) and that of the end (5): R(1171) .. R(1185).
double* approach(int m) { return &R(1168 + 3 * m); }

}  // namespace

void indset(int32_t plane, int32_t& first, int32_t& second) {
  switch (plane) {
    case 1: first = 3; second = 2; break;
    case 2: first = 1; second = 3; break;
    case 3: first = 2; second = 1; break;
    default: first = -1; second = -1; break;
  }
}

void circle_turned(const double* v, double degrees, double* out) {
  rotpt(v, out, -rcircl.direction * degrees * kDegreesToRadians, icircl.plane);
}

void circle_turned_point(const double* p, double degrees, double* out) {
  double v[3];
  vsub3(p, rcircl.centre_m, v);
  circle_turned(v, degrees, out);
  vadd3(out, rcircl.centre_m, out);
  round_point(out);
}

void circle_round(double* p) { round_point(p); }

bool circle_full_allowed() { return L(438) ? L(577) != 0 : L(4) != 0; }

// The whole set-up; held keeps what a circle given up must put back.
void circle_setup(HeldRecord& held) {
  ClLookAhead& cl = cl_look_ahead();
  const int32_t p = per_point();
  held.position = cl.getpos();
  held.point_index = imtdat.point_index;
  held.replaced = false;
  held.record_number = iclrdt.record_number;
  int32_t running = held.position;
  icircl.state = 0;
  icircl.extra_spans = 0;
  const bool polar = lmtdat.polar_mode != 0;

  auto give_up = [&](int32_t state) {
    icircl.state = state;
    circle_give_back(held);
  };

  flush_tiny(rcircl.centre, 3);
  flush_tiny(rcircl.axis, 3);
  // The record's own values: a circle without a positive radius has no tolerance to work to.
  if (!(rcircl.radius > 1e-100)) {
    give_up(4);
    return;
  }
  const double relative_tolerance = M(41) / (rcircl.radius + 1.0);

  // 1. Axis and plane: the circle axis in machine orientation, reversed.
  int32_t ok = 0;
  if (polar) {
    untv3(rcircl.axis, ok, rcircl.unit_axis);
  } else {
    const double origin[3] = {0.0, 0.0, 0.0};
    double m0[3], m1[3], d[3];
    cnvxyz(origin, m0);
    cnvxyz(rcircl.axis, m1);
    vsub3(m0, m1, d);
    untv3(d, ok, rcircl.unit_axis);
  }
  icircl.plane = 0;
  for (int k = 0; k < 3; ++k)
    if (std::fabs(rcircl.unit_axis[k]) >= 0.99995) icircl.plane = k + 1;
  if (icircl.plane == 0 || (I(7) != 0 && I(7) != icircl.plane)) {
    give_up(2);
    return;
  }
  const PlaneAxes ax = plane_axes();
  const int n = ax.n;

  // 2. Points.
  movf(6, rmtdat.cl_point, rcircl.end_point);
  movf(6, rmtdat.prev_cl_point, rcircl.start_point);
  flush_tiny(rcircl.end_point, 6);
  flush_tiny(rcircl.start_point, 6);
  untv3(&rcircl.end_point[3], ok, &rcircl.end_point[3]);
  if (ok == 0) movf(3, &rmtdat.cl_point[3], &rcircl.end_point[3]);
  untv3(&rcircl.start_point[3], ok, &rcircl.start_point[3]);
  if (ok == 0) movf(3, &rmtdat.prev_cl_point[3], &rcircl.start_point[3]);

  // 3. Helix shift: a circle after a helix follows at the depth the helix reached.
  double d = 0.0;
  if (lcircl.helix_shift) {
    double e[3];
    to_machine(rcircl.end_point, e);
    d = polar ? rmtdat.prev_cl_point[2] - rcircl.end_point[2] : rmtdat.prev_machine_point[n] - e[n];
    rcircl.start_point[n] = rcircl.centre[n];
    if (d < M(41)) {
      lcircl.helix_shift = 0;
      d = 0.0;
    }
  }

  // 4. Rotary start angles.
  double start_angles[2] = {rmtdat.prev_machine_point[3], rmtdat.prev_machine_point[4]};
  const bool rotary_follows = follows_tool_axis();
  if (rotary_follows) rotary_angles(rcircl.start_point, start_angles);

  // 5. Centre, radius and start angle. The centre is rounded as the output is, and the
  // radius is that of the start as written (the previous output position, which is where
  // the arc begins) in the plane: the centre words are worked out from the same two
  // points, so every arc of the circle ends on the radius its start has.
  double start[3];
  if (polar) {
    movf(3, rcircl.centre, rcircl.centre_m);
    movf(3, rmtdat.prev_cl_point, start);
  } else {
    cnvxyz(rcircl.centre, rcircl.centre_m);
    round_point(rcircl.centre_m);
    round_point(rmtdat.prev_output_point);
    movf(3, rmtdat.prev_output_point, start);
  }
  const double* centre = polar ? rcircl.centre : rcircl.centre_m;
  vsub3(start, centre, rcircl.start_vec);
  movf(3, rcircl.start_vec, rcircl.start_vec_copy);
  const double start_height = start[n];
  {
    double in_plane[3];
    movf(3, rcircl.start_vec, in_plane);
    in_plane[n] = 0.0;
    vmag3(in_plane, rcircl.radius_used);
    double a = 0.0;
    const double* v = rcircl.start_vec_copy;
    if (icircl.plane == 1) arctan(-v[ax.u], v[ax.w], a);
    else arctan(v[ax.w], v[ax.u], a);
    rcircl.start_angle = a * kRadiansToDegrees;
  }

  // 6. Radius range.
  if (rcircl.radius_used < M(12) || rcircl.radius_used > M(11) || rcircl.radius_used <= kZeroTolerance) {
    give_up(4);
    return;
  }

  // 7. Direction and the first span.
  rcircl.direction = rcircl.unit_axis[n] > 0.0 ? -1.0 : 1.0;
  rcircl.swept = 0.0;
  hlxsb();
  // An end at the centre is no point of the circle.
  if (rcircl.end_radius < M(12) || rcircl.end_radius <= kZeroTolerance) {
    give_up(4);
    return;
  }
  rcircl.swept = rcircl.direction * rcircl.span_angle;

  // 8. A helical first span on a machine without helical interpolation.
  if (I(1635) == 1 && R(1089) > 0.0) {
    give_up(2);
    return;
  }

  // 9. Further spans, reading ahead into the records that continue the circle.
  const int32_t kept_plane = icircl.plane;
  double kept_axis[3];
  movf(3, rcircl.unit_axis, kept_axis);
  const int32_t kept_polar = lmtdat.polar_mode;
  int32_t number = iclrdt.record_number;
  imtdat.point_index += p;
  for (;;) {
    if (imtdat.point_index + p <= whole_reals()) {
      movf(6, rcircl.end_point, rcircl.start_point);
      movf(p, &rclrdt.values[2 + imtdat.point_index], rcircl.end_point);
      flush_tiny(rcircl.end_point, p);
    } else {
      // The record is used up: the records ahead decide whether the circle goes on.
      ClAheadRecord a;
      double taken[kClValues];
      bool same = false, goes_on = false;
      int32_t count = 0;
      for (;;) {
        // Reading ISO text numbers the records read; the current record keeps its number.
        const int32_t before = iclrdt.record_number;
        cl.rdahed(a);
        if (iclrdt.record_number != before) number = iclrdt.record_number;
        iclrdt.record_number = before;
        // The ISO reader sets the circle state of a MOVARC it reads; this circle keeps its own.
        icircl.plane = kept_plane;
        movf(3, kept_axis, rcircl.unit_axis);
        lmtdat.polar_mode = kept_polar;
        const int32_t kind = a.record_class();
        if (kind == 1) {
          number = a.record[3];
          continue;
        }
        if (kind == 3 && a.record[3] == 2 && same_circle(a.record)) {
          same = true;
          continue;
        }
        goes_on = kind == 5 && a.record[3] != kSubtypeFrom && (same || a.record[3] == kSubtypeContinuation) &&
                  continuing_points(a, taken, count);
        break;
      }
      if (!goes_on) {
        cl.setpos(running);
        imtdat.point_index = 0;
        break;
      }
      // The record replaces the current one: its points from the third value on.
      if (!held.replaced) {
        movf(kClValues, rclrdt.values, held.values);
        held.item_count = iclrdt.item_count;
        held.replaced = true;
      }
      movf(count - 2, &taken[2], &rclrdt.values[2]);
      iclrdt.item_count = count;
      iclrdt.record_number = number;
      running = cl.getpos();
      imtdat.point_index = 0;
      movf(6, rcircl.end_point, rcircl.start_point);
      movf(p, &rclrdt.values[2], rcircl.end_point);
      if (rotary_follows) {
        double last[2];
        rotary_angles(&rclrdt.values[2 + whole_reals() - p], last);
        if (std::fabs(last[0] - start_angles[0]) >= std::pow(10.0, -I(230)) ||
            std::fabs(last[1] - start_angles[1]) >= std::pow(10.0, -I(231))) {
          give_up(78);
          return;
        }
      }
    }
    hlxsb();
    const bool helical = I(1635) == 1 && R(1089) > 0.0;
    const bool at_centre = rcircl.end_radius < M(12) || rcircl.end_radius <= kZeroTolerance;
    if (helical || at_centre) {
      if (icircl.extra_spans == 0) {
        give_up(helical ? 2 : 4);
        return;
      }
      // The arcs end where the last accepted span ends; the rejected span and the points
      // after it are written as straight moves (the point index names the point before the
      // rejected span's end: the output steps on by one point).
      icircl.state = 1;
      movf(6, rcircl.start_point, rcircl.end_point);
      imtdat.point_index -= p;
      R(1089) = 0.0;
      break;
    }
    rcircl.swept += rcircl.direction * rcircl.span_angle;
    ++icircl.extra_spans;
    imtdat.point_index += p;
  }

  // 10. Too short.
  if (icircl.extra_spans < 2 && std::fabs(rcircl.swept) * kDegreesToRadians * rcircl.radius_used < M(41)) {
    give_up(6);
    return;
  }

  // 11. First boundary: the angle from the start to the first axis crossing ahead.
  double first = std::fmod(rcircl.direction * rcircl.start_angle, 90.0);
  if (first <= 0.0) first += 90.0;
  R(1186) = first;

  // 12. Quadrant points: the first axis crossing ahead, then a quarter turn apart. The
  // in-plane coordinate that the crossing lies on takes the radius, the other 0.
  {
    double v[3] = {rcircl.start_vec_copy[0], rcircl.start_vec_copy[1], rcircl.start_vec_copy[2]};
    v[n] = 0.0;
    double c[3];
    circle_turned(v, R(1186), c);
    const bool along_u = std::fabs(c[ax.u]) >= std::fabs(c[ax.w]);
    double col[3] = {0.0, 0.0, 0.0};
    if (along_u) col[ax.u] = c[ax.u] < 0.0 ? -rcircl.radius_used : rcircl.radius_used;
    else col[ax.w] = c[ax.w] < 0.0 ? -rcircl.radius_used : rcircl.radius_used;
    for (int k = 0; k < 3; ++k) quad(1, k) = col[k];
    for (int q = 1; q <= 3; ++q) quarter_turns(col, q, ax, rcircl.quad_points[q]);
  }

  // 13. End point.
  double col5[3];
  if (L(680)) {
    rcircl.rise_per_radian = R(1088) / 6.283185307179586;
    if (R(1089) >= 0.0) {
      // The HELIX angle: the start turned by it, raised by the lead over that angle (an
      // angle that makes no arc leaves the motion to the CL points).
      if (R(1089) * kDegreesToRadians * rcircl.radius_used < M(41)) {
        give_up(6);
        return;
      }
      rcircl.swept = rcircl.direction * R(1089);
      double v[3];
      movf(3, rcircl.start_vec_copy, v);
      v[n] = 0.0;
      circle_turned(v, R(1089), col5);
      vadd3(col5, centre, col5);
      col5[n] = start_height + R(1089) * R(1088) / 360.0;
    } else {
      // A lead without an angle: the end of the CL points, raised by the lead over the
      // angle they sweep.
      to_machine(rcircl.end_point, col5);
      col5[n] += std::fabs(rcircl.swept) * R(1088) / 360.0 + d;
    }
    to_part(col5, start_angles, rcircl.end_point);
    lcircl.helix_shift = 1;
  } else {
    rcircl.rise_per_radian = 0.0;
    to_machine(rcircl.end_point, col5);
    if (lcircl.helix_shift) {
      col5[n] += d;
      to_part(col5, start_angles, rcircl.end_point);
    }
  }

  // 14. Heights: each quadrant point lies as high above the start as the lead over the
  // angle the tool travels to it.
  for (int c = 1; c <= 4; ++c) {
    for (int k = 0; k < 3; ++k) quad(c, k) += centre[k];
    const double travel = R(1186) + 90.0 * (c - 1);
    quad(c, n) = start_height + travel * kDegreesToRadians * rcircl.rise_per_radian;
  }

  // 15. End on the circle.
  {
    double v[3];
    vsub3(col5, centre, v);
    const double h = v[n];
    v[n] = 0.0;
    double len = 0.0;
    vmag3(v, len);
    if (len > kZeroTolerance) vsml3(rcircl.radius_used / len, v, v);
    v[n] = h;
    vadd3(v, centre, col5);
    for (int k = 0; k < 3; ++k) quad(5, k) = col5[k];
  }

  // The approach points of the linear approach: R(1170) degrees before each quadrant
  // point and before the end, as high as the lead says.
  if (L(696)) {
    for (int m = 1; m <= 5; ++m) {
      const double* q = rcircl.quad_points[m - 1];
      double v[3];
      vsub3(q, centre, v);
      circle_turned(v, -R(1170), approach(m));
      vadd3(approach(m), centre, approach(m));
      approach(m)[n] = q[n] - R(1170) * kDegreesToRadians * rcircl.rise_per_radian;
    }
  }

  // 16. Rounding.
  for (int c = 1; c <= 5; ++c) round_point(rcircl.quad_points[c - 1]);
  if (L(696))
    for (int m = 1; m <= 5; ++m) round_point(approach(m));

  // 17. Counts.
  const double swept = std::fabs(rcircl.swept);
  const bool full = circle_full_allowed();
  icircl.full_turns = static_cast<int32_t>((swept + relative_tolerance) / 360.0);
  icircl.boundaries = static_cast<int32_t>(std::fabs(std::trunc((swept + relative_tolerance - R(1186) + 90.0) / 90.0)));
  lcircl.lead_in_line = 0;
  lcircl.lead_out_line = 0;
  if (icircl.boundaries > 0) {
    const double* s = polar ? rmtdat.prev_cl_point : rmtdat.prev_output_point;
    const int at_first = differing(s, rcircl.quad_points[0], ax);
    if (at_first == 0) {
      // The start is the first crossing: the columns (and their approach points) move on.
      --icircl.boundaries;
      double kept[3], kept_approach[3];
      movf(3, rcircl.quad_points[0], kept);
      movf(3, approach(1), kept_approach);
      for (int c = 1; c <= 3; ++c) {
        movf(3, rcircl.quad_points[c], rcircl.quad_points[c - 1]);
        movf(3, approach(c + 1), approach(c));
      }
      movf(3, kept, rcircl.quad_points[3]);
      movf(3, kept_approach, approach(4));
      // The first crossing ahead is now a quarter turn further.
      R(1186) += 90.0;
    } else if (at_first == 1 && !full) {
      lcircl.lead_in_line = 1;
    }
    int32_t last = icircl.boundaries % 4;
    if (last == 0) last = 4;
    if (full && swept >= 360.0 - relative_tolerance) {
      const int at_end = differing(s, rcircl.quad_points[4], ax);
      if (at_end == 0 && icircl.full_turns > 0) {
        --icircl.full_turns;
      } else if (at_end == 1 && (icircl.boundaries % 4 == 0 || (icircl.boundaries % 4 == 1 && lcircl.lead_in_line))) {
        lcircl.lead_out_line = 1;
        lcircl.lead_in_line = 0;
      }
    } else if (!full && icircl.boundaries > 0) {
      const int at_end = differing(rcircl.quad_points[4], rcircl.quad_points[last - 1], ax);
      if (at_end == 0) --icircl.boundaries;
      else if (at_end == 1) lcircl.lead_out_line = 1;
    }
  }

  // 18. The file stays after the records taken in; the current point is the end.
  cl.setpos(running);
  movf(6, rcircl.end_point, rmtdat.cl_point);
}

void circle_give_back(const HeldRecord& held) {
  if (held.replaced) {
    movf(kClValues, held.values, rclrdt.values);
    iclrdt.item_count = held.item_count;
  }
  iclrdt.record_number = held.record_number;
  imtdat.point_index = held.point_index;
  cl_look_ahead().setpos(held.position);
}

void cintp() {
  HeldRecord held;
  circle_setup(held);
}

void cntmot() {
  HeldRecord held;
  circle_setup(held);
  // A circle whose arc stays within the resolution of the chord goes out as one straight
  // move.
  if ((icircl.state == 0 || icircl.state == 1) && icircl.plane >= 1 && icircl.plane <= 3) {
    int32_t first = 0, second = 0;
    indset(icircl.plane, first, second);
    const double a = rcircl.quad_points[4][second - 1] - rmtdat.prev_machine_point[second - 1];
    const double b = rcircl.quad_points[4][first - 1] - rmtdat.prev_machine_point[first - 1];
    const double r = rcircl.radius;
    const double height = r - std::sqrt(std::fabs(r * r - (a * a + b * b) / 4.0));
    if ((std::fabs(a) < M(41) || std::fabs(b) < M(41)) && height < M(41) && std::fabs(rcircl.swept) < 90.0) {
      circle_give_back(held);
      lmtdat.circle = 0;
      icircl.state = 6;
      return;
    }
  }
  cntset();
  // A circle given up leaves the point and the record's flags to the ordinary move.
  if (icircl.state > 1) return;
  movf(6, rmtdat.cl_point, rmtdat.prev_cl_point);
  movf(5, rmtdat.machine_point, rmtdat.prev_machine_point);
  clrflg();
}
