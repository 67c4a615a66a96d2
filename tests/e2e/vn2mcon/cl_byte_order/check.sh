# A little-endian CL file of a GOTO record (1.0, 2.0, -0.5) and a post command with one
# vocabulary word (code 71), written by hand, and its big-endian twin.
le='\x28\0\0\0\x01\0\0\0\x88\x13\0\0\x05\0\0\0'
le+='\0\0\0\0\0\0\xf0\x3f\0\0\0\0\0\0\0\x40\0\0\0\0\0\0\xe0\xbf'
le+='\x18\0\0\0\x02\0\0\0\xd0\x07\0\0\x07\x04\0\0\0\0\0\0\x47\0\0\0'
be='\0\0\0\x28\0\0\0\x01\0\0\x13\x88\0\0\0\x05'
be+='\x3f\xf0\0\0\0\0\0\0\x40\0\0\0\0\0\0\0\xbf\xe0\0\0\0\0\0\0'
be+='\0\0\0\x18\0\0\0\x02\0\0\x07\xd0\0\0\x04\x07\0\0\0\0\0\0\0\x47'
printf "$le" > want_le.clf
printf "$be" > want_be.clf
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
