# The NC output after its leader line, whole.
same_after_leader "$CASE/expected.nc" part.nc
