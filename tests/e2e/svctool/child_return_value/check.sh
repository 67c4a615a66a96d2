# The value file is deleted once taken.
[ -z "$(ls tmp)" ]
# The child reported its value without fault on the error stream.
grep -qx " RETURN 0" .err
