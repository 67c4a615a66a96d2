# No printer at all: lp gets the spool file alone. An abandon prints too.
set -e
[ "$(wc -l < lp.args)" = 1 ]
grep -Eq "^\[$WORK/tmp/[^/]+\]$" lp.args
printf 'abandoned\n' | cmp - lp.data
[ -z "$(ls tmp)" ]
# The channel's file is the spool file that lp was given (its name is unique).
spool=$(sed -n '$p' lp.args)
[ "$(sed -n 2p "$WORK/.out")" = " NAME $spool" ]
sed 2d "$WORK/.out" | same_text "$CASE/expected.out.fixed" -
