# A quarter turn clockwise about +z (GOTO/10,0,0, CIRCLE/0,0,0,0,0,1,10,0.01,0.5, GOTO/0,-10,0):
# half-angle Z = acos(10/10.005), step S = 2 acos(9.995/10.005), n = 17: 18 points at radius
# 10.005 from angle Z to 90 degrees - Z, then the end point itself, in groups of three (six
# records of three points, one of one), each after a source-line record whose word 3 is the
# motion's line x 10 and whose text is the CIRCLE's line. The expected points below were
# worked out from those formulas on their own, not taken from the program. The vocabulary
# file is empty: the built-in words suffice. No FINI in the source: a source line for the
# line after the last and a FINI are appended. With -OA no console lines are printed.
set -e
"$BIN/cldump" quarter.clf | sed 's/-0\.000000/0.000000/g' > dump.txt
diff -u - dump.txt <<'END'
 1 1000 10 : 0 0 '      10'
 2 5000 5 : 0.000000 0.000000 10.000000 0.000000 0.000000
 3 1000 20 : 0 0 '      20'
 4 3000 2 : 0.000000 W4 W9 0.000000 0.000000 0.000000 0.000000 0.000000 0.000000 0.000000 1.000000 10.000000
 5 1000 30 : 0 0 '      20'
 6 5000 6 : 0.000000 0.000000 10.000000 -0.316267 0.000000 9.932695 -1.200665 0.000000 9.787329 -2.075627 0.000000
 7 1000 30 : 0 0 '      20'
 8 5000 6 : 0.000000 0.000000 9.565043 -2.934276 0.000000 9.267586 -3.769864 0.000000 8.897294 -4.575826 0.000000
 9 1000 30 : 0 0 '      20'
 10 5000 6 : 0.000000 0.000000 8.457079 -5.345825 0.000000 7.950398 -6.073812 0.000000 7.381236 -6.754064 0.000000
 11 1000 30 : 0 0 '      20'
 12 5000 6 : 0.000000 0.000000 6.754064 -7.381236 0.000000 6.073812 -7.950398 0.000000 5.345825 -8.457079 0.000000
 13 1000 30 : 0 0 '      20'
 14 5000 6 : 0.000000 0.000000 4.575826 -8.897294 0.000000 3.769864 -9.267586 0.000000 2.934276 -9.565043 0.000000
 15 1000 30 : 0 0 '      20'
 16 5000 6 : 0.000000 0.000000 2.075627 -9.787329 0.000000 1.200665 -9.932695 0.000000 0.316267 -10.000000 0.000000
 17 1000 30 : 0 0 '      20'
 18 5000 6 : 0.000000 0.000000 0.000000 -10.000000 0.000000
 19 1000 30 : 0 0 '      40'
 20 14000 :
END
