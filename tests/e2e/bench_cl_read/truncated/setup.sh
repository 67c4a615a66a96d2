# A generated binary file cut inside its last records, and one cut right before FINI.
"$BIN/bench_gen_cl" clf 100 whole.clf > /dev/null
head -c $(( $(stat -c %s whole.clf) - 20 )) whole.clf > cut.clf
head -c $(( $(stat -c %s whole.clf) - 12 )) whole.clf > nofini.clf
