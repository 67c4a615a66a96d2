# The library's header line (129 characters) with the macro's name and "=" in front is 154
# characters, more than a line node holds: it is continued on a second node, so its last
# parameter LASTPARAM keeps its default 5 and the body's GOTO/1,2,LASTPARAM is GOTO/1,2,5.
set -e
diff -u "$CASE/expected.iso" part.iso
