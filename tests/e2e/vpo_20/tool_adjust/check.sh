# The NC output whole, and the listing lines checked by hand: the tool-change blocks, the
# adjust code and register, the restated blocks after each change, the machine time and the
# tool list.
cmp p.ptp nc.expected || { diff nc.expected p.ptp; exit 1; }
sed -n '/RECNO/,$p' p.lpt | grep -E 'T000|G43|D05|G01|G90|Z2\.|Y2\.|MACHINE TIME|TOOL' > lst.got
diff -u "$(dirname "${BASH_SOURCE[0]}")/lst.expected" lst.got || exit 1
