# The failed print is reported; the spool file, the channel's file, is kept whole: it is all
# there is of the output.
set -e
spool=$(ls tmp)
[ "$(echo "$spool" | wc -l)" = 1 ]
[ "$(sed -n 2p "$WORK/.out")" = " NAME [$WORK/tmp/$spool]" ]
sed 2d "$WORK/.out" | same_text "$CASE/expected.out.fixed" -
[ "$(cat "tmp/$spool")" = "lost" ]
