# Three bytes replaced at 4500 (second buffer run), all else as it was.
[ "$(stat -c %s data.bin)" = 9000 ]
cmp -n 4500 orig.bin data.bin
[ "$(tail -c +4501 data.bin | head -c 3)" = XYZ ]
cmp -i 4503 orig.bin data.bin
