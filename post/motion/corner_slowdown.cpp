// Corners: the change of direction at the end of a move, found by reading the next motion
// ahead, with the slowdown code it calls for; and the deceleration span, which splits a
// block so that its last stretch runs at the feed the corner allows.
#include <cmath>

#include "include/cl_record.h"
#include "include/machine_data.h"
#include "include/motion_state.h"
#include "include/output_state.h"
#include "post/motion/look_ahead.h"
#include "post/motion/motion.h"
#include "post/output/block_sink.h"
#include "post/output/output.h"
#include "post/output/output_run.h"
#include "syss/shar/byte_helpers.h"
#include "syss/vn02/vectors.h"

namespace {

// Post words after which the motion does not go on from the end of this move: CLAMP,
// TURRET, REWIND, ROTATE, THREAD, RESET, LOAD, END, CYCLE, STOP, OPSTOP, RAPID, RETRCT,
// GOHOME.
bool breaks_path(int32_t major) {
  switch (major) {
    case 1074: case 1033: case 1006: case 1066: case 1036: case 15: case 1075:
    case 1: case 1054: case 2: case 3: case 5: case 7: case 17:
      return true;
    default:
      return false;
  }
}

// The direction in which the path leaves the end of this move, from the records ahead;
// the CL file is left where it was.
void next_direction(const double* now, double* next) {
  ClLookAhead& cl = cl_look_ahead();
  const int32_t noted = cl.getpos();
  int32_t multi_axis = lmtdat.multi_axis;
  ClAheadRecord r;
  for (;;) {
    cl.rdahed(r);
    const int32_t kind = r.record_class();
    if (kind == ahead::kPost) {
      if (!breaks_path(r.major_word())) continue;
      if (!L(689)) {
        vmov3(now, next);
        break;
      }
      if (r.major_word() == 7 || r.major_word() == 17) {
        next[0] = next[1] = 0.0;
        next[2] = 1.0;
        break;
      }
      continue;
    }
    if (kind == ahead::kCircle) {
      if (!ahead_circle_tangent(r, rmtdat.output_point, next)) continue;
      break;
    }
    if (kind == ahead::kMotion) {
      // A record the reader would skip is passed over as the reader passes over it.
      double m[5];
      if (!ahead_first_point(r, multi_axis, m)) continue;
      vsub3(m, rmtdat.output_point, next);
      break;
    }
    if (kind == ahead::kMultiAxis) {
      ahead_multi_axis(r, multi_axis);
      continue;
    }
    if (kind == ahead::kFini) {
      vmov3(now, next);
      break;
    }
  }
  cl.setpos(noted);
}

}  // namespace

void slomot() {
  double* now = rmtdat.direction_now;
  double* next = rmtdat.direction_next;
  if (lmtdat.circle) {
    // The tangent at the end point of the circle; the path goes on along it.
    double radial[3];
    vsub3(rmtdat.output_point, rcircl.centre_m, radial);
    int32_t ok = 0;
    untv3(radial, ok, radial);
    vcrs3(radial, rcircl.axis, now);
    vmov3(now, next);
  } else {
    vsub3(rmtdat.output_point, rmtdat.prev_machine_point, now);
    next_direction(now, next);
  }
  int32_t ok = 0;
  untv3(now, ok, now);
  untv3(next, ok, next);
  vdot3(next, now, rmtdat.corner_cosine);
  if (L(689)) return;
  // R(13) is the cosine of the largest change of direction taken without slowing down;
  // with L(473) the code is written at the smooth corners instead.
  const bool due = L(473) ? rmtdat.corner_cosine > R(13) : R(13) > rmtdat.corner_cosine;
  if (!due) return;
  if (I(1403) == 1) flgset(414, 1);
  else if (I(1403) == 2) L(945) = 1;
}

void despan(int32_t x, int32_t y, int32_t t) {
  double* out = rmtdat.output_point;
  const double* q = rmtdat.machine_point;
  // 1. The travel of the axes this block may contain, from where they were last written.
  double p[3] = {rmtdat.last_axis[0], rmtdat.last_axis[1], rmtdat.last_axis[2]};
  if (x != 1) p[0] = q[0];
  if (y != 1) p[1] = q[1];
  if (t == 0) p[2] = q[2];
  double v[3], unit[3];
  vsub3(q, p, v);
  int32_t moves = 0;
  untv3(v, moves, unit);
  vmov3(unit, rmtdat.direction_now);
  // 2. The second block of a two-block rapid measures its own corner.
  if (moves && (lmtdat.corner_again || lmtdat.spindle_block)) {
    slomot();
    vmov3(unit, rmtdat.direction_now);
    vdot3(rmtdat.direction_next, rmtdat.direction_now, rmtdat.corner_cosine);
    lmtdat.corner_again = 0;
    lmtdat.spindle_block = 0;
  }
  // 3. The span before a corner that the block's feed cannot take.
  int32_t span = 0;
  const double bend = 1.0 - rmtdat.corner_cosine;
  if (bend > 1e-5) {
    const double fc = R(1095) / bend;
    rmtdat.corner_feed = fc;
    const double feed = time_feed();
    if (fc < feed) {
      if (R(1136) <= 0.0) {
        // Without a deceleration rate the span has no length: the block is written whole.
        block_sink().message(9, 0);
      } else {
        const double s = (feed * feed - fc * fc) / (7200.0 * R(1136)) + R(1137);
        double length = 0.0;
        vmag3(v, length);
        if (length < s) block_sink().message(108, 0);
        if (moves) {
          // The stretch before the span, at the full feed. A move shorter than its span
          // has no such stretch (its start would lie behind the start of the move): the
          // whole move is the span.
          if (length > s) {
            for (int k = 0; k < 3; ++k) out[k] = q[k] - unit[k] * s;
            setcrd(x, y, t);
            setup(1, 75, 1);
          }
          span = 1;
        }
      }
    }
  }
  lmtdat.span_given = span;
  // 4. The rest of the move, at the corner feed when a span was given.
  movf(3, q, out);
  setcrd(x, y, t);
  const int32_t rapid = lmtdat.rapid;
  if (rapid && span) lmtdat.rapid = 0;
  fedset();
  gset();
  setup(1, 75, 1);
  lmtdat.rapid = rapid;
  // The corner feed belongs to this block: the next block starts from the full feed.
  lmtdat.span_given = 0;
}
