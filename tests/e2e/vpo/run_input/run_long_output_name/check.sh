# The refusals come before the "**USING" lines, and the run goes on to its end without the
# two outputs.
diff -u "$CASE/expected.out.head" <(sed -n '1,/^ \*\*USING part.clf\*\*$/p' .out) || exit 1
grep -q '^ POSTPROCESSING FINISHED$' .out || { echo "run not finished"; exit 1; }
made=$(ls | grep "^nnn" || true)
[ -z "$made" ] || { echo "an output file was made: $made"; exit 1; }
