# lp ran once with the printer and the spool file as two arguments of their own (no shell
# saw the printer's name); the spool file held the lines and is gone.
set -e
[ "$(sed -n 1p lp.args)" = "[-doffice 2; rm x]" ]
sed -n 2p lp.args | grep -Eq "^\[$WORK/tmp/[^/]+\]$"
[ "$(wc -l < lp.args)" = 2 ]
printf 'line one\nline two\n' | cmp - lp.data
[ -z "$(ls tmp)" ]
# The channel's file is the spool file that lp was given (its name is unique).
spool=$(sed -n '$p' lp.args)
[ "$(sed -n 2p "$WORK/.out")" = " NAME $spool" ]
sed 2d "$WORK/.out" | same_text "$CASE/expected.out.fixed" -
