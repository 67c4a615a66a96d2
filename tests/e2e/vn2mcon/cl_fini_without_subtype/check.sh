set -e
# The copy read from the little-endian file is the big-endian twin.
cmp be.clf want_be.clf
# Written back in place, as after writing a file: the little-endian original again.
"$BIN/vn2mcon" -FILET:1 -BATCH -DEST:ULT -SOURCE:UNX -TEMPLATE:be.clf
cmp be.clf le.clf
# A three-word record of another class has no subtype either: it is refused.
printf '\x0c\0\0\0\x02\0\0\0\x88\x13\0\0' > other.clf
if "$BIN/vn2mcon" -FILET:1 -BATCH -SOURCE:ULT -DEST:UNX -IN:other.clf -OUT:none.clf 2>err.txt; then exit 1; fi
grep -q 'invalid record length 12 at byte 0' err.txt
[ ! -e none.clf ]
