# The five-axis form of the binary job (-A):
#  - MULTAX/ON (class 9000, the item 0, 1) follows the part name, before the first PPRINT;
#  - every motion record holds one point of six values, x, y, z as in the three-axis file
#    and the tool axis: the normal of the surface z = -.6 + .25 sin(.8x) cos(.9y) below the
#    point, (-dz/dx, -dz/dy, 1) made a unit vector; at the first point (.2, .2), worked by
#    hand: dz/dx = .2 cos .16 cos .18 = .194254, dz/dy = -.225 sin .16 sin .18 = -.006418,
#    length 1.018713: (-.190687, .006300, .981631);
#  - the tool axes are unit vectors;
#  - -A with a text form or with the post-command job is refused and leaves no file.
set -e
"$BIN/bench_gen_cl" clf 120 three.clf > /dev/null
"$BIN/cldump" job.clf > dump.txt
sed -n '3,5p' dump.txt | diff -u - <(cat <<'END'
 3 1000 20 : 0 0 '      20'
 4 9000 2 : W1
 5 1000 30 : 0 0 '      30'
END
)
awk '$2 == 5000 {n++; if (NF != 12) bad = 1} END {exit bad || n != 120}' dump.txt
grep -m1 ' 5000 ' dump.txt | grep -q ': 0.000000 0.000000 0.200000 0.200000 1.000000 -0.190687 0.006300 0.981631$'
diff <(awk '$2 == 5000 {print $7, $8, $9}' dump.txt) <("$BIN/cldump" three.clf | awk '$2 == 5000 {print $7, $8, $9}')
awk '$2 == 5000 {d = $10 * $10 + $11 * $11 + $12 * $12 - 1; if (d > 1e-5 || d < -1e-5) bad = 1} END {exit bad}' dump.txt
"$BIN/bench_gen_cl" -A iso 120 x.iso > out.txt && exit 1
grep -qx ' bench_gen_cl: -A applies to clf only' out.txt
[ ! -e x.iso ]
"$BIN/bench_gen_cl" -A post 3 y.clf > out.txt && exit 1
grep -qx ' bench_gen_cl: -A applies to clf only' out.txt
[ ! -e y.clf ]
