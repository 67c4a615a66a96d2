# The run's own console lines (not those of the record loop).
vpo_run_lines .out | same_text <(expected "$CASE/expected.out.run") -

scratch_empty "scratch left" || exit 1
