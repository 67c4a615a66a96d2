export TZ=UTC VNRX_TEST_CLOCK=1772701500  # the listing date and time
export TMPDIR="$PWD/tmp"  # the system log of each run in its own work directory
source "$(dirname "${BASH_SOURCE[0]}")/../../cltool/check_cltool.sh" loop cl.clf 'I(783)=1' 'I(990)=2' 'I(991)=2' 'I(907)=1' 'I(2280)=7' 'I(2281)=7' 'I(2282)=7' 'I(2283)=7' 'I(3380)=1' 'I(3580)=1' 'I(3581)=1' 'I(3582)=1' 'I(3583)=1' 'I(749)=1' 'I(750)=1' nc=out.nc listing=out.lst
