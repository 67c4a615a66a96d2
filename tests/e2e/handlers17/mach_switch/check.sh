export TZ=UTC VNRX_TEST_CLOCK=1772701500  # the listing date and time
export TMPDIR="$PWD/tmp"  # the system log of each run in its own work directory
source "$(dirname "${BASH_SOURCE[0]}")/../../cltool/check_cltool.sh" loop cl.clf 'I(749)=1' 'I(750)=1' 'M(1)=5' nc=out.nc listing=out.lst
