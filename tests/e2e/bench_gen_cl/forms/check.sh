# The three forms of the generated job hold the same statements:
#  - the binary file is exactly what pathcvt writes for the generated CL source (the
#    shipped apt.voc gives the codes);
#  - the head of its dump, checked by hand against the record layout: a source-line record
#    before each record, PARTNO and PPRINT as 11 text items, TOOLNO/1, LOAD/TOOL,1,
#    SPINDL/6000,RPM,CLW, COOLNT/FLOOD, RAPID, the approach at the clearance plane, the
#    plunge feed, the plunge and the cutting feed (IPM 73), then the first raster line;
#  - the ISO reader, numbering each statement by its card, builds the records of the binary
#    file but for TOOLNO (kept in the reader's tool table), texts included;
#  - -P=4 packs the same points four to a motion record;
#  - the reading program counts every record and the 120 points in each form.
set -e
repo=$(cd "$CASE/../../../.." && pwd)
export VNRX_APT_VOC=$repo/data/apt.voc
"$BIN/bench_gen_cl" cls 120 job.cls > /dev/null
"$BIN/bench_gen_cl" iso 120 job.iso > /dev/null
"$BIN/bench_gen_cl" -P=4 clf 120 four.clf > /dev/null
# pathcvt converts the source without a message (its messages go to the console).
"$BIN/pathcvt" -O=conv.clf job.cls > pathcvt.out 2>&1
[ ! -s pathcvt.out ]
cmp job.clf conv.clf
"$BIN/cldump" job.clf > dump.txt
head -24 dump.txt | diff -u - <(cat <<'END'
 1 1000 10 : 0 0 '      10'
 2 2000 1045 : 'BENCH   ' 'MOULD   ' '120 PO  ' 'INTS    ' '        ' '        ' '        ' '        ' '        ' '        ' '        '
 3 1000 20 : 0 0 '      20'
 4 2000 1044 : 'ROUGHI  ' 'NG Z L  ' 'EVELS   ' 'T1      ' '        ' '        ' '        ' '        ' '        ' '        ' '        '
 5 1000 30 : 0 0 '      30'
 6 2000 1025 : 1.000000
 7 1000 40 : 0 0 '      40'
 8 2000 1075 : W226 1.000000
 9 1000 50 : 0 0 '      50'
 10 2000 1031 : 6000.000000 W78 W60
 11 1000 60 : 0 0 '      60'
 12 2000 1030 : W89
 13 1000 70 : 0 0 '      70'
 14 2000 5 :
 15 1000 80 : 0 0 '      80'
 16 5000 5 : 0.000000 0.000000 0.200000 0.200000 1.000000
 17 1000 90 : 0 0 '      90'
 18 2000 1009 : 15.000000 W73
 19 1000 100 : 0 0 '     100'
 20 5000 5 : 0.000000 0.000000 0.200000 0.200000 -0.200000
 21 1000 110 : 0 0 '     110'
 22 2000 1009 : 60.000000 W73
 23 1000 120 : 0 0 '     120'
 24 5000 5 : 0.000000 0.000000 7.800000 0.200000 -0.200000
END
)
tail -1 dump.txt | grep -qx ' [0-9]* 14000 :'
# Binary records keyed by their source line, TOOLNO left out.
awk '$2 == 1000 {line = $3 / 10; next}
     $2 == 2000 && $3 == 1025 {next}
     {$1 = line; print}' dump.txt > from_binary.txt
"$BIN/isotool" job.iso | awk '{$1 = $1; print}' > from_iso.txt
diff -u from_binary.txt from_iso.txt
[ "$(grep -c ' 5000 ' from_iso.txt)" = 120 ]
# The same points in the packed file.
points() { "$BIN/cldump" "$1" | awk '$2 == 5000 {for (i = 7; i <= NF; i++) print $i}'; }
diff <(points job.clf) <(points four.clf)
"$BIN/cldump" four.clf | awk '$2 == 5000 {if (NF > 18) bad = 1; if (NF == 18) full = 1} END {exit bad || !full}'
"$BIN/bench_cl_read" job.clf | grep -q '^ job.clf: 310 records, 120 points, '
"$BIN/bench_cl_read" four.clf | grep -q '^ four.clf: 148 records, 120 points, '
"$BIN/bench_cl_read" job.iso | grep -q '^ job.iso: 152 records, 120 points, '
