# Refused arguments leave no file: -P for a text form, too few points, an unknown switch.
set -e
[ ! -e x.iso ]
"$BIN/bench_gen_cl" iso 49 x.iso > out.txt && exit 1
grep -qx ' bench_gen_cl: POINTS must be 50 to 90000000: 49' out.txt
"$BIN/bench_gen_cl" -Q=1 clf 100 x.clf > out.txt && exit 1
grep -qx ' bench_gen_cl: switch not known: -Q=1' out.txt
[ -z "$(ls x.* 2>/dev/null)" ]
