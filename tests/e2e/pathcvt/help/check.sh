# The help text (expected.out), one list-directed console line a row (each starts with the run time's
# blank); the first row is the form feed alone. The error log is named after the login and
# lies in VNRX_TMP_DIR. A help run converts nothing, whatever else is on the command line.
set -e
[ ! -e part.clf ]
