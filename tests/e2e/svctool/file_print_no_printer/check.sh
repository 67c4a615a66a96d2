# No printer at all: lp gets the spool file alone. An abandon prints too.
set -e
[ "$(wc -l < lp.args)" = 1 ]
grep -Eq "^\[$WORK/tmp/[^/]+\]$" lp.args
printf 'abandoned\n' | cmp - lp.data
[ -z "$(ls tmp)" ]
