# The run's own console lines (not those of the record loop).
vpo_run_lines .out | same_text <(expected "$CASE/expected.out.run") -
[ -f job.nc ] && [ -f job.lpt ] && [ -f tmp/job.clf ] || { echo "files missing"; exit 1; }
