# Without a name the printer is VNRX_PRINTER's.
set -e
[ "$(sed -n 1p lp.args)" = "[-dshop]" ]
[ "$(wc -l < lp.args)" = 2 ]
printf 'only line\n' | cmp - lp.data
[ -z "$(ls tmp)" ]
