# One converter run with the six switches: the file's full specification in, a unique
# name in the current directory out; the copy is gone after the close.
set -e
sed -n 1,5p tmp/vn2mcon.log > got.txt
printf '%s\n' -FILET:1 -BATCH -SOURCE:UNX -DEST:ULT "-IN:$WORK/be.clf" | cmp - got.txt
[ "$(wc -l < tmp/vn2mcon.log)" = 6 ]
sed -n 6p tmp/vn2mcon.log | grep -Eq '^-OUT:[^/]{1,4}[0-9A-F]{4}[0-9A-Z]{4}$'
rm got.txt
[ "$(ls | tr '\n' ' ')" = "be.clf le.clf tmp vn2mcon " ] || { ls; exit 1; }
