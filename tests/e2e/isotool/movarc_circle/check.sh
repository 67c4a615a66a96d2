# expected.out (circles valid, the defaults), checked by hand: MOVARC/0,0,0,0,0,-1,10 gives
# the circle record of a binary CL file: class 3000, subtype 2, item 2 the word 4, item 3 the
# word 9, items 6 to 12 centre, the axis turned back (0, 0, 1) and the radius, as pathcvt
# writes it for CIRCLE/0,0,0,0,0,1,10; the GOTO card after it is an ordinary GOTO. TOL/0.5
# gives its record; TOL without a value gives message 6, TOL/0 message 9 (tolerance kept).
# Then with circles not valid (L(470) false), in multi-axis mode (the first GOTO has six
# values): with the default tolerance 0.0005 the first quarter circle has 82 chord points
# (worked out on their own: f = 2 atan(sqrt(2rt - t^2)/(r - t)), t = 0.00045), the first at
# (9.998200, -0.189726); every chord point and the end point carry six values, the tool
# axis of the start (0, 0, 1); after TOL/0.5 the second quarter has two chord points 30
# degrees apart, (-5, -8.660254) and (-8.660254, -5).
set -e
"$BIN/isotool" 'L(470)=0' arc.iso > chords.txt
[ "$(grep -c '^ 2 5000 5 : ' chords.txt)" = 82 ]
[ "$(awk '$2 == 5000 && NF != 12' chords.txt | wc -l)" = 0 ]
grep -q '^ 2 5000 5 : 0.000000 0.000000 9.998200 -0.189726 0.000000 0.000000 0.000000 1.000000$' chords.txt
grep -q '^ 3 5000 5 : 0.000000 0.000000 0.000000 -10.000000 0.000000 0.000000 0.000000 1.000000$' chords.txt
diff -u - <(grep '^ [56] ' chords.txt) <<'END'
 5 5000 5 : 0.000000 0.000000 -5.000000 -8.660254 0.000000 0.000000 0.000000 1.000000
 5 5000 5 : 0.000000 0.000000 -8.660254 -5.000000 0.000000 0.000000 0.000000 1.000000
 6 5000 5 : 0.000000 0.000000 -10.000000 0.000000 0.000000 0.000000 0.000000 1.000000
END
