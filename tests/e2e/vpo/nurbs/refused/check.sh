# The NC output whole: the blocks up to the curve whose format is refused, and no end of
# program (the run ends there).
same_text "$CASE/expected.nc" part.ptp
