# The 100 written bytes, then bytes 100-1999 as they were.
[ "$(stat -c %s data.bin)" = 2000 ]
[ "$(head -c 100 data.bin)" = "$(printf 'A%.0s' $(seq 100))" ]
cmp -i 100 orig.bin data.bin
