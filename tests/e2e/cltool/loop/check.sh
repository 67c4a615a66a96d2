export TZ=UTC VNRX_TEST_CLOCK=1772701500  # the listing date and time
source "$(dirname "${BASH_SOURCE[0]}")/../check_cltool.sh" loop cl.clf 'I(8008)=1' 'I(1634)=1' 'L(687)=1' 'I(1045)=4' 'L(464)=1' 'L(463)=1' 'I(749)=1' 'I(750)=1' 'I(851)=1' 'I(771)=1' 'M(24)=10' nc=out.nc listing=out.lst
