# The NC output whole (the synchronisation numbers P), and the three messages: SFM with one
# value (10), MAIN with the control merging (3), a word not in the OP list whose item
# I(1199) is 3 (3).
same_text "$CASE/expected.nc" p.ptp || exit 1
grep -A1 'RECORD NUMBER' p.lpt > msg.got
diff -u "$CASE/expected.lst" msg.got
