# "$$ISO" after blanks selects ISO 4343 text, which this build refuses; "$$iso" is no
# header.
set -e
[ ! -e iso.iso ]
"$BIN/cldump" lower.clf | tail -3 | diff -u - <(printf " 2 5000 5 : 0.000000 0.000000 1.000000 2.000000 3.000000\n 3 1000 20 : 0 0 '      30'\n 4 14000 :\n")
