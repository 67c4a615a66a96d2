set -e
# The copy read from the little-endian file is the big-endian twin: text stays text.
cmp be.clf want_be.clf
# Written back in place, as after writing a file: the little-endian original again.
"$BIN/vn2mcon" -FILET:1 -BATCH -DEST:ULT -SOURCE:UNX -TEMPLATE:be.clf
cmp be.clf le.clf
