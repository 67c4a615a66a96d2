# A display-only statement after FINI makes the writer append a second FINI: a source
# line for the line after the last (word 3 = 30, text 40) and the FINI record.
set -e
"$BIN/cldump" f.clf | diff -u - <(printf "%s\n" " 1 1000 10 : 0 0 '      10'" " 2 5000 5 : 0.000000 0.000000 1.000000 2.000000 3.000000" " 3 1000 20 : 0 0 '      20'" " 4 14000 :" " 5 1000 30 : 0 0 '      40'" " 6 14000 :")
