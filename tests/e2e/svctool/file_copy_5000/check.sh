# The copy is byte for byte the original.
cmp src.bin copy.bin
[ "$(stat -c %s copy.bin)" = 10000 ]
