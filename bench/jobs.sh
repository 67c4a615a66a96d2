# Sourced by bench/outputs.sh and bench/instructions.sh: make_jobs BIN REPO POINTS writes into
# the current directory the machine data of the benchmark (bench.mdfa, and bench5.mdfa, the
# head-table machine of the five-axis job as bench/run.sh writes it) and its jobs of POINTS
# points: job.clf (three-axis binary), job5.clf (five-axis), job.iso (ISO 4343), job.cls
# (CL source) and post.clf (post commands).
make_jobs() {
  local bin=$1 repo=$2 points=$3
  cp "$repo/bench/bench.mdfa" bench.mdfa
  { cat bench.mdfa
    printf '%s\n' 'C25,B' 'C26,C' 'I2,2' 'I3,3' 'I4,2' 'I5,1' 'I895,1' 'I896,1' 'I1032,15' 'M44,4.0' \
      'I1293,6' 'L9,T' 'R11,360.0' 'R12,0.0'; } > bench5.mdfa
  "$bin/bench_gen_cl" clf "$points" job.clf >/dev/null
  "$bin/bench_gen_cl" -A clf "$points" job5.clf >/dev/null
  "$bin/bench_gen_cl" iso "$points" job.iso >/dev/null
  "$bin/bench_gen_cl" cls "$points" job.cls >/dev/null
  "$bin/bench_gen_cl" post "$points" post.clf >/dev/null
}
