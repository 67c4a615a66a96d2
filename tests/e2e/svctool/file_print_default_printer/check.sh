# Without a name the printer is VNRX_PRINTER's.
set -e
[ "$(sed -n 1p lp.args)" = "[-dshop]" ]
[ "$(wc -l < lp.args)" = 2 ]
printf 'only line\n' | cmp - lp.data
[ -z "$(ls tmp)" ]
# The channel's file is the spool file that lp was given (its name is unique).
spool=$(sed -n '$p' lp.args)
[ "$(sed -n 2p "$WORK/.out")" = " NAME $spool" ]
sed 2d "$WORK/.out" | same_text "$CASE/expected.out.fixed" -
