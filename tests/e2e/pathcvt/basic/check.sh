# The dump of part.clf, checked by hand against the record layout:
#  - a source-line record (class 1000, word 3 = line x 10, two zero words, the line x 10 as
#    8 right-aligned characters) before each record group;
#  - PARTNO and INSERT: 11 text items of six characters and two blanks, case kept;
#  - spindl on line 4 written in lower case with blanks: upper-cased, 1200 then CLW (60);
#  - 250.500 is written as 250.5; FROM subtype 3, GOTO and GODLTA subtype 5; GODLTA adds
#    (1,1,0) to (10,20,5);
#  - the first six-value GOTO brings the multi-axis record (9000, 2, word 1) with its own
#    source line; later motions carry six values, the 3-value GOTO takes i,j,k = 0,0,1;
#  - GT is a synonym of GOTO, continued over two lines: one statement of line 12;
#  - TOOLONGX has the key of every word over six characters: the first such entry (55);
#    a number after a minor word is a value;
#  - the vocabulary's "GOTO 5" does not change the built-in GOTO;
#  - FINI ends the file, nothing is appended.
set -e
# The output is written in place of no other file: no temporary is left beside it.
[ "$(ls | tr '\n' ' ')" = "apt.voc part.clf part.cls tmp " ] || { ls; exit 1; }
"$BIN/cldump" part.clf > dump.txt
diff -u - dump.txt <<'END'
 1 1000 10 : 0 0 '      10'
 2 2000 1045 : 'TEST P  ' 'ART 1   ' '        ' '        ' '        ' '        ' '        ' '        ' '        ' '        ' '        '
 3 1000 20 : 0 0 '      20'
 4 2000 1065 : W301
 5 1000 40 : 0 0 '      40'
 6 2000 1031 : 1200.000000 W60
 7 1000 50 : 0 0 '      50'
 8 2000 1009 : 250.500000 W315
 9 1000 60 : 0 0 '      60'
 10 5000 3 : 0.000000 0.000000 0.000000 0.000000 50.000000
 11 1000 70 : 0 0 '      70'
 12 5000 5 : 0.000000 0.000000 10.000000 20.000000 5.000000
 13 1000 80 : 0 0 '      80'
 14 5000 5 : 0.000000 0.000000 11.000000 21.000000 5.000000
 15 1000 90 : 0 0 '      90'
 16 9000 2 : W1
 17 1000 90 : 0 0 '      90'
 18 5000 5 : 0.000000 0.000000 10.000000 0.000000 0.000000 0.000000 0.000000 1.000000
 19 1000 100 : 0 0 '     100'
 20 5000 5 : 0.000000 0.000000 20.000000 0.000000 0.000000 0.000000 0.000000 1.000000
 21 1000 120 : 0 0 '     120'
 22 5000 5 : 0.000000 0.000000 30.000000 0.000000 0.000000 0.000000 0.000000 1.000000
 23 1000 140 : 0 0 '     140'
 24 2000 1030 : W71 W55 5.000000
 25 1000 150 : 0 0 '     150'
 26 2000 1046 : 'M08 $$  ' ' kept   ' '        ' '        ' '        ' '        ' '        ' '        ' '        ' '        ' '        '
 27 1000 160 : 0 0 '     160'
 28 14000 :
END
