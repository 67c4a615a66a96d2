# The run's own console lines (not those of the record loop).
vpo_run_lines .out | same_text <(expected "$CASE/expected.out.run") -
[ -f sub/part.nc ] && [ -f sub/part.lpt ] || { echo "outputs not in the -DIR directory"; ls -R; exit 1; }
