# The NC output whole, and the listing lines checked by hand: the speed blocks, the message of
# the range maximum, the stop block and the end report's machine time: the listing whole.
same_text "$CASE/expected.nc" p.ptp || exit 1
sed -n '/RECNO/,/MACHINE TIME/p' p.lpt | grep -v '^ *$' > lst.got
same_text "$CASE/expected.lst" lst.got || exit 1
