export TZ=UTC VNRX_TEST_CLOCK=1772701500  # the listing date and time
export TMPDIR="$WORK/tmp"  # the pinned clock names every system log alike: one directory a case
source "$(dirname "${BASH_SOURCE[0]}")/../check_h16tool.sh" loop cl.clf 'I(753)=1' 'I(795)=1' 'I(184)=4' nc=out.nc listing=out.lst
