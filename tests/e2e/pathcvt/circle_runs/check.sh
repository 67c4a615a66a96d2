# Runs of chord points, counted per circle record (points = values / 3 of the subtype-6
# motion records that follow it). Worked out by hand from the chord formulas:
#  - line 2: three quarters clockwise about +z, n = 52: 54 points;
#  - line 4: no tolerance given: the warning (on the error stream) and the end point alone;
#  - lines 6, 8, 10: the same circle three times with planar arcs: one circle record and one
#    run over the combined sweep of three quarters: 54 points again;
#  - line 12: radius 12 differs, so a new circle record; a quarter at radius 12, n = 19: 21;
#  - line 14: a CIRCLE followed by STOP (no 3 or 6 values) is dropped without a message;
#  - STOP is a post command (code 2), FINI ends the file.
set -e
"$BIN/cldump" runs.clf > dump.txt
awk '/ 3000 2 :/ { if (n) print n; n = 0; c++ }
     / 5000 6 :/ { n += (NF - 6) / 3 }
     / 2000 2 :/ { if (n) print n; n = 0; print "STOP" }
     / 14000 :/  { print "FINI" }
     END { print c " circle records" }' dump.txt > runs.txt
diff -u - runs.txt <<'END'
54
1
54
21
STOP
FINI
4 circle records
END
# The run of line 12 starts at the last point of the combined run (0,10,0) and its chord
# points lie at radius 10.005 from the centre (start distance 10 plus the outer tolerance).
grep -c ' 5000 6 ' dump.txt | grep -qx 44
awk '/ 3000 2 :/ { c++ } c == 4 && / 5000 6 :/ && !done { printf "%.3f\n", sqrt($7*$7 + $8*$8); done = 1 }' \
  dump.txt | grep -qx 10.005
