# The NC output is written; the listing is off, and its message went only to the console.
printf 'N0010 G01 X1.000 Y-1.500\nN0020 G01 X2.000 Y-2.500\n' | diff - out.nc || exit 1
[ ! -e nodir ] || exit 1
out=$(cat "$WORK/.out")
[ "$(printf '%s\n' "$out" | sed -n 1p)" = " ERROR OPENING VN FILE " ] || exit 1
[ "$(printf '%s\n' "$out" | sed -n 2p)" = " nodir/x.lst" ] || exit 1
[ "$(printf '%s\n' "$out" | sed -n 3p | sed 's/ *$//')" = "  File not found" ] || exit 1
printf '%s\n' "$out" | sed -n '4,$p' | diff - <(printf ' *** RECORD NUMBER = 0      ***\n INPUT VALUE UNDER MINIMUM.  ASSUMED MINIMUM VALUE.\n messages 1 page 0 line 2\n') || exit 1
