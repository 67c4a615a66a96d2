# The post-command job of three commands, checked by hand against the record layout: a
# source-line record before each record, PARTNO as 11 text items, CYCLE/DRILL,0.5,IPM,10,0.1
# (DRILL 163, IPM 73), CYCLE/OFF (OFF 72), CYCLE/DRILL again and FINI. The bytes of the
# console line: five source lines of 32, PARTNO 104, each CYCLE/DRILL 56, CYCLE/OFF 24 and
# FINI 12.
set -e
"$BIN/cldump" post.clf | diff -u - <(cat <<'END'
 1 1000 10 : 0 0 '      10'
 2 2000 1045 : 'BENCH   ' 'POST C  ' 'OMMAND  ' 'S       ' '        ' '        ' '        ' '        ' '        ' '        ' '        '
 3 1000 20 : 0 0 '      20'
 4 2000 1054 : W163 0.500000 W73 10.000000 0.100000
 5 1000 30 : 0 0 '      30'
 6 2000 1054 : W72
 7 1000 40 : 0 0 '      40'
 8 2000 1054 : W163 0.500000 W73 10.000000 0.100000
 9 1000 50 : 0 0 '      50'
 10 14000 :
END
)
