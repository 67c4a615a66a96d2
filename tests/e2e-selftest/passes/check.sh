# Every check holds: the case passes.
grep -qx one .out
[ "$(wc -l < .out)" = 2 ]
