# The refusals come before the "**USING" lines, and the run goes on to its end without the
# two outputs.
diff -u want.head <(sed -n '1,/^ \*\*USING part.clf\*\*$/p' .out) || exit 1
grep -q '^ POSTPROCESSING FINISHED$' .out || { echo "run not finished"; exit 1; }
! ls | grep -q "^nnn" || { echo "an output file was made"; exit 1; }
