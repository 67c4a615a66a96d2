# Text records, checked by hand against the record layout: the text after the major word
# (trailing blanks dropped, case and inner blanks kept) in items of six characters and two
# blanks, blank items up to 11 items; a 67-character PARTNO gives 12 items and no padding.
# MACHIN: its first field as text, then the other fields as values and words (no padding
# when fields follow). DISPLY with a text is a text record, DISPLY/ON a minor word. A
# lower-case pprint is found as PPRINT and keeps its text as written.
set -e
"$BIN/cldump" t.clf > dump.txt
diff -u - dump.txt <<'END'
 1 1000 10 : 0 0 '      10'
 2 2000 1045 : 'ABCDEF  ' 'GHIJKL  ' 'MNOPQR  ' 'STUVWX  ' 'YZabcd  ' 'efghij  ' 'klmnop  ' 'qrstuv  ' 'wxyz01  ' '234567  ' '89+-*(  ' ')       '
 3 1000 20 : 0 0 '      20'
 4 2000 1044 : 'Hello   ' ' World  ' '        ' '        ' '        ' '        ' '        ' '        ' '        ' '        ' '        '
 5 1000 30 : 0 0 '      30'
 6 2000 1015 : 'LATHE   ' '1       ' 2.000000 W71
 7 1000 40 : 0 0 '      40'
 8 2000 1015 : 'MILL    ' '        ' '        ' '        ' '        ' '        ' '        ' '        ' '        ' '        ' '        '
 9 1000 50 : 0 0 '      50'
 10 2000 1021 : 'ANY TE  ' 'XT      ' '        ' '        ' '        ' '        ' '        ' '        ' '        ' '        ' '        '
 11 1000 60 : 0 0 '      60'
 12 2000 1021 : W71
 13 1000 70 : 0 0 '      70'
 14 2000 1199 : 'abc     ' '        ' '        ' '        ' '        ' '        ' '        ' '        ' '        ' '        ' '        '
 15 1000 80 : 0 0 '      80'
 16 14000 :
END
