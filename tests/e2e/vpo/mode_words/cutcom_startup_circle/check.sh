# The NC file up to the first start-up; then each start-up, from its G91 to its G90.
sed -En '1,/^N[0-9]{4}G91/p' out.nc.ptp | sed '$d' | same_text "$CASE/expected.nc" -
awk '/^N[0-9]+G91/ { n = 4 } n-- > 0' out.nc.ptp | same_text "$CASE/expected.nc.startups" -
