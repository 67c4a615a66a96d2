# The NC output whole, and the listing lines checked by hand: the maximum-speed and surface
# speed blocks, the moves with the feed per revolution, and the end report's machine time.
cmp p.ptp nc.expected || { diff nc.expected p.ptp; exit 1; }
sed -n '/^\/N/,$p' p.lpt | grep -E 'G92|S100|F\.01|X\.2|Z3\.|X-?2\. *$|MACHINE TIME' > lst.got
diff -u "$(dirname "${BASH_SOURCE[0]}")/lst.expected" lst.got || exit 1
