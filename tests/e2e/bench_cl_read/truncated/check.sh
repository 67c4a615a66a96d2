set -e
"$BIN/bench_cl_read" nofini.clf > out.txt && exit 1
grep -qx ' bench_cl_read: nofini.clf ends without FINI' out.txt
