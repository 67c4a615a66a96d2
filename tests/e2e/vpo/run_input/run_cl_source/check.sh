# The run's own console lines (not those of the record loop).
vpo_run_lines .out | same_text <(expected "$CASE/expected.out.run") -
# pathcvt got exactly two arguments: "-o=" with the scratch CL name (login name, 9_5_7_ for
# 09:05:07, in VNRX_TMP_DIR) and the source as found; the scratch file is gone after the run.
u=$(id -un)
printf '[-o=%s/tmp/%s9_5_7_.clf]\n[part.cls]\n' "$WORK" "$u" | diff -u - pathcvt.argv || exit 1
scratch_empty "scratch left" || exit 1
[ -f part.cls ] && [ -f part.nc ] && [ -f part.lpt ] || { echo "files missing"; exit 1; }
