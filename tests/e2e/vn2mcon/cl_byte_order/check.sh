# The little-endian CL file and its big-endian twin, written by hand.
source "$CASE/../../svctool/fixtures.sh"
cl_twins want_le.clf want_be.clf
cmp be.clf want_be.clf || exit 1
# Back in place: the big-endian file becomes the little-endian original again.
"$BIN/vn2mcon" -FILET:1 -BATCH -DEST:ULT -SOURCE:UNX -TEMPLATE:be.clf || exit 1
cmp be.clf want_le.clf || exit 1
# A truncated file is refused and the copy is not written.
head -c 20 want_le.clf > short.clf
if "$BIN/vn2mcon" -FILET:1 -BATCH -SOURCE:ULT -DEST:UNX -IN:short.clf -OUT:none.clf 2>err.txt; then exit 1; fi
grep -q 'invalid record length 40 at byte 0' err.txt || exit 1
[ ! -e none.clf ] || exit 1
[ "$(ls | grep -c vn2mcon)" = 0 ]
