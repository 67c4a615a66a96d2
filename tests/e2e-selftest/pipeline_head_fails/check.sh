# The first command of a pipeline fails; the command after it succeeds on empty input.
grep -x two .out | cat > got.txt
true
