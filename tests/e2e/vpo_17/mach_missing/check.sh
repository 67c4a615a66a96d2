source "$(dirname "${BASH_SOURCE[0]}")/../check_vpo17.inc" || exit 1
# The run ended at the MACH: no end report in the listing.
if grep -q "MACHINE TIME" part.lpt; then echo "end report written after the failed MACH"; exit 1; fi
