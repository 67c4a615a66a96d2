# The same quarter circle in inches, for millimetre output (length factor 25.4, chord
# tolerance 0.0127 mm): GOTO/1,0,0, MOVARC/0,0,0,0,0,-1,1, GOTO/0,-1,0. The records hold CL
# input units, as a binary CL file does, so that the record reader multiplies them by the
# length factor once: the chord points lie at radius 1 in the records, at 25.4 mm after the
# factor. Worked out on their own: r = 25.4, t = 0.01143, f = 0.0600023, 26 chord points,
# the first at (0.998200, -0.059966) inch; then the end point as written, (0, -1, 0). In
# millimetres every chord's arc height stays within 0.0127.
set -e
"$BIN/isotool" 'L(470)=0' F=25.4 T=0.0127 arc.iso > out.txt
awk -v f=25.4 -v r=25.4 -v tol=0.0127 -v eps=1e-8 -v chords=26 -v ex=0.000000 -v ey=-1.000000 -v ez=0.000000 \
    -f "$CASE/../quarter_chords.awk" out.txt
grep -q '^ 2 5000 5 : 0.000000 0.000000 0.998200 -0.059966 0.000000$' out.txt
