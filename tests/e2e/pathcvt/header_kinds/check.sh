# "$$ISO" after blanks selects ISO 4343 text: the one GOTO as its card, sequence 20 (line 2
# x 10), and the FINI card one line beyond; "$$iso" is no header and gives a binary CL file.
set -e
printf '%-72s%s\n' 'GOTO/1.0,2.0,3.0' 00000020 'FINI' 00000030 | diff -u - iso.iso
"$BIN/cldump" lower.clf | tail -3 | diff -u - <(printf " 2 5000 5 : 0.000000 0.000000 1.000000 2.000000 3.000000\n 3 1000 20 : 0 0 '      30'\n 4 14000 :\n")
