# The same quarter circle in inches, for millimetre output (length factor 25.4, chord
# tolerance 0.0127 mm): GOTO/1,0,0, MOVARC/0,0,0,0,0,-1,1, GOTO/0,-1,0. The records hold CL
# input units, as a binary CL file does, so that the record reader multiplies them by the
# length factor once: the chord points lie at radius 1 in the records, at 25.4 mm after the
# factor. Worked out on their own: r = 25.4, t = 0.01143, f = 0.0600023, 26 chord points,
# the first at (0.998200, -0.059966) inch; then the end point as written, (0, -1, 0). In
# millimetres every chord's arc height stays within 0.0127.
set -e
"$BIN/isotool" 'L(470)=0' F=25.4 T=0.0127 arc.iso > out.txt
awk -v f=25.4 -v r=25.4 -v tol=0.0127 '
  function fail(m) { print "FAIL: " m " (line " NR ": " $0 ")"; bad = 1; exit 1 }
  $2 == 5000 { x = $7 * f; y = $8 * f; n++
    if (n > 1) {
      d = sqrt((x - px)^2 + (y - py)^2); h = r - sqrt(r * r - d * d / 4)
      if (h > tol) fail("arc height " h)
      if (px * y - py * x > 0) fail("not clockwise")
      if ((sqrt(x * x + y * y) - r)^2 > 1e-8) fail("off the circle")
    }
    px = x; py = y; chords = n - 2; lx = $7; ly = $8; lz = $9 }
  END { if (bad) exit 1
        if (chords != 26) { print "FAIL: " chords " chords"; exit 1 }
        if (lx != "0.000000" || ly != "-1.000000" || lz != "0.000000") { print "FAIL: end"; exit 1 } }' out.txt
grep -q '^ 2 5000 5 : 0.000000 0.000000 0.998200 -0.059966 0.000000$' out.txt
