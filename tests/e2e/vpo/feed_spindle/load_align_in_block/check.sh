# The NC output whole, and the listing from the first block to the end of the tool list
# without blank lines: the tool-change block with its time, the alignment block that restates
# the codes and words after the change, the machine time and the tool list.
cmp p.ptp nc.expected || { diff nc.expected p.ptp; exit 1; }
sed -n '/RECNO/,$p' p.lpt | grep -v -E '^[[:space:]]*$' > lst.got
diff -u "$(dirname "${BASH_SOURCE[0]}")/lst.expected" lst.got || exit 1
