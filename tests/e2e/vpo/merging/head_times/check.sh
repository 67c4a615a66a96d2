# The NC output after its leader line (the tape identifier of the PARTNO text), whole; the
# listing lines of expected.lst.lines in order: the limit and speed messages, the blocks with
# their record numbers, RPM and block time, and the TIME lines.
same_after_leader "$CASE/expected.nc" p.ptp
lines_in_order "$CASE/expected.lst.lines" p.lpt
