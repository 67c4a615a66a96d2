# The NC output after its leader line, whole; the two messages in the listing, in order, and
# no other.
same_after_leader "$CASE/expected.nc" part.nc
lines_in_order "$CASE/expected.lst.lines" part.lst
[ "$(grep -c 'RECORD NUMBER' part.lst)" = 2 ] || { echo "not two messages"; exit 1; }
