# The NC output whole, and the listing from its column header to the end report without
# blank lines: the feed block written at the surface-speed start, the feeds per revolution
# of the moves after it, and the machine time.
same_text nc.expected p.ptp || exit 1
sed -n '/^\/N/,/MACHINE TIME/p' p.lpt | grep -v -E '^[[:space:]]*$|^\*{20}' > lst.got
same_text "$CASE/lst.expected" lst.got || exit 1
