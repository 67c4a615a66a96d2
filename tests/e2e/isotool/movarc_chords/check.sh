# MOVARC/0,0,0,0,0,-1,10 from (10,0,0) to (0,-10,0), circles not valid (L(470) false), chord
# tolerance 0.01 in the same input and output units (length factor 1). Worked out on their
# own from the chord formulas: t = 0.009, half-angle atan(sqrt(2rt - t^2)/(r - t)), chord
# angle f = 0.0848592, 18 chord points, the first at angle f clockwise: (9.964016,
# -0.847574), the last at 90 degrees - f: (0.847574, -9.964016); then the end point with the
# sequence of its GOTO card. The checks below hold for every chord: each point lies on the
# circle, the points turn clockwise, the arc height of every chord (end point included) stays
# within the tolerance, and the last record is the end point.
set -e
"$BIN/isotool" 'L(470)=0' T=0.01 arc.iso > out.txt
awk -v f=1 -v r=10 -v tol=0.01 -v eps=1e-10 -v chords=18 -v ex=0.000000 -v ey=-10.000000 -v ez=0.000000 \
    -v seq=30 -f "$CASE/../quarter_chords.awk" out.txt
grep -q '^ 20 5000 5 : 0.000000 0.000000 9.964016 -0.847574 0.000000$' out.txt
grep -q '^ 20 5000 5 : 0.000000 0.000000 0.847574 -9.964016 0.000000$' out.txt
[ "$(grep -c '^ 20 5000 5 ' out.txt)" = 18 ]
