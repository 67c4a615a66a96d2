# The NC output whole, and the listing lines checked by hand: the blocks with their spindle speed words, the
# rapid, the dwells and the spindle, the clamp messages, and the end report's machine time.
cmp p.ptp nc.expected || { diff nc.expected p.ptp; exit 1; }
sed -n "/RECNO/,$p" p.lpt | grep -E "S[0-9]|M0[35]|RECORD NUMBER|SPEED|MACHINE TIME" > lst.got
diff -u "$(dirname "${BASH_SOURCE[0]}")/lst.expected" lst.got || exit 1
