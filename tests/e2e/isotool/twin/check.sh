# The records of part.iso, checked by hand against the binary record layout (expected.out):
#  - the "$$" card in columns 1 and 2 gives no record;
#  - word 2 is the card's sequence field (00000100 reads as 100); a card with a blank field
#    is numbered one above the last; the continuation card's field (99999999) is never read;
#  - GOTO is class 5000 subtype 5, FROM (lower case, blanks between) subtype 3, items 1 and 2
#    zero, then the values; "$$" after column 2 and "!" end the statement;
#  - AUXFUN/5,6,7 gives three records of one value, all with the statement's sequence;
#  - CYCLE: DEPTH is word 281 and makes its number negative; PERMIN is IPM (73) for inch
#    input; RESET reads as 1005 (the TMARK code) without items;
#  - "+1.0" and the 12-character "-123.4567890" read as written; six values give one point
#    of six values; FINI is class 14000.
# The binary twin: pathcvt writes part.clf from the equivalent source part.cls (AUXFUN one
# value a statement, the DEPTH value negative, TMARK for RESET, a vocabulary with DEPTH 281).
# Its dump must show the same records: the source-line records (class 1000) and the
# multi-axis record (class 9000) that only a binary file has are dropped, and so is word 2
# (a record count there, the card sequence here).
set -e
"$BIN/pathcvt" -oa=part part.cls > pathcvt.out 2>&1
"$BIN/cldump" part.clf | awk '$2 != 1000 && $2 != 9000 { $1 = ""; print }' > binary.txt
"$BIN/isotool" part.iso | awk '{ $1 = ""; print }' > iso.txt
diff -u binary.txt iso.txt
