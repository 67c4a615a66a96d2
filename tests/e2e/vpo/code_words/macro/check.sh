# The NC output whole; the listing lines of listing.lines and the messages of messages.lines,
# each in order (the two files apart from each other).
same_text "$CASE/nc.expected" part.ptp
lines_in_order "$CASE/messages.lines" part.lpt
