# Checks the chord points isotool gives for a clockwise quarter circle about the origin in
# the XY plane: every motion point (x and y the 7th and 8th fields, times the length factor)
# lies on the circle, the points turn clockwise, the arc height of every chord (end point
# included) stays within the tolerance, the number of chord points is as wanted and the last
# record is the end point.
#   awk -v f=FACTOR -v r=RADIUS -v tol=TOLERANCE -v eps=E -v chords=N \
#       -v ex=X -v ey=Y -v ez=Z [-v seq=S] -f quarter_chords.awk FILE
# r and tol are after the factor; a point is on the circle when the square of its distance
# from it is at most eps; ex, ey, ez are the end point as printed; seq, when given, the
# sequence number of the end point's record.
function fail(m) { print "FAIL: " m " (line " NR ": " $0 ")"; bad = 1; exit 1 }
$2 == 5000 {
  x = $7 * f; y = $8 * f; n++
  if (n > 1) {
    d = sqrt((x - px)^2 + (y - py)^2); h = r - sqrt(r * r - d * d / 4)
    if (h > tol) fail("arc height " h)
    if (px * y - py * x > 0) fail("not clockwise")
  }
  if ((sqrt(x * x + y * y) - r)^2 > eps) fail("off the circle")
  px = x; py = y; found = n - 2; lx = $7; ly = $8; lz = $9; last_seq = $1
}
END {
  if (bad) exit 1
  if (found != chords) { print "FAIL: " found " chords"; exit 1 }
  if (lx "" != ex "" || ly "" != ey "" || lz "" != ez "" || (seq != "" && last_seq != seq)) { print "FAIL: end"; exit 1 }
}
