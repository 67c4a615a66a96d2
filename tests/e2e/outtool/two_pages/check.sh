# The listing and the NC output, line for line; no temporary file left beside them.
diff -u "$CASE/expected.lst" <(sed "s#@WORK@#$WORK#g" bracket.lst) || exit 1
diff -u "$CASE/expected.nc" bracket.nc || exit 1
[ "$(ls | grep -c 'XXXXXX\|\.lst\.\|\.nc\.')" = 0 ] || { ls; exit 1; }
