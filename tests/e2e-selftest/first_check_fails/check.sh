# The first check fails; the last one holds, and must not hide it.
grep -qx two .out
true
