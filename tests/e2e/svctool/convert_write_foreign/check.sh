# Written in the local form, then converted in place to the big-endian twin by one run
# after the close.
set -e
cmp out.clf be.clf
printf '%s\n' -FILET:1 -BATCH -DEST:UNX -SOURCE:ULT "-TEMPLATE:$WORK/out.clf" | cmp - tmp/vn2mcon.log
[ "$(ls | tr '\n' ' ')" = "be.clf le.clf out.clf tmp vn2mcon " ] || { ls; exit 1; }
