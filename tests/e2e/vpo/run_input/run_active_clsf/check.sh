. "$(dirname "${BASH_SOURCE[0]}")/../run_check.inc"
[ -f job.nc ] && [ -f job.lpt ] && [ -f tmp/job.clf ] || { echo "files missing"; exit 1; }
