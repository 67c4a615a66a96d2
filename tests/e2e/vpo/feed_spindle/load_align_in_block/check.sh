# The NC output whole, and the listing from the first block to the end of the tool list
# without blank lines: the tool-change block with its time, the alignment block that restates
# the codes and words after the change, the machine time and the tool list.
cmp p.ptp "$CASE/expected.nc" || { diff "$CASE/expected.nc" p.ptp; exit 1; }
sed -n '/RECNO/,$p' p.lpt | grep -v -E '^[[:space:]]*$' > lst.got
diff -u "$CASE/expected.lst" lst.got || exit 1
