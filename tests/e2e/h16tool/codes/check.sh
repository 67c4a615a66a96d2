export TZ=UTC VNRX_TEST_CLOCK=1772701500  # the listing date and time
export TMPDIR="$WORK/tmp"  # the pinned clock names every system log alike: one directory a case
source "$(dirname "${BASH_SOURCE[0]}")/../check_h16tool.sh" loop cl.clf 'I(753)=1' 'I(754)=1' 'I(788)=1' 'I(845)=1' 'I(798)=1' 'I(824)=1' 'I(843)=1' 'I(799)=1' 'I(833)=1' 'I(813)=1' 'I(803)=1' 'I(792)=1' 'show=R(1095)' 'show=M(40)' 'show=M(28)' 'show=M(29)' 'show=origin' 'show=trans' 'show=linearisation' 'show=clearance' nc=out.nc listing=out.lst
