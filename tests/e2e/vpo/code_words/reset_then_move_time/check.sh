# The NC file whole; the listing's block lines (each begins with its sequence number) as
# their words and their minutes.
same_text "$CASE/expected.nc" out.nc.ptp
blocks_to_report out.lst.lpt |
  awk 'NF >= 8 && $1 ~ /^N[0-9]+/ { w = ""; for (i = 1; i <= NF - 7; ++i) w = w $i; print w, $NF }' |
  same_text "$CASE/expected.lst.time" -
