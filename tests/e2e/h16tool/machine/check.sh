export TZ=UTC VNRX_TEST_CLOCK=1772701500  # the listing date and time
export TMPDIR="$WORK/tmp"  # the pinned clock names every system log alike: one directory a case
source "$(dirname "${BASH_SOURCE[0]}")/../check_h16tool.sh" loop cl.clf 'I(755)=1' 'I(1635)=2' 'I(759)=1' 'I(760)=1' 'I(866)=1' 'I(756)=1' 'C(778)=M85' 'C(788)=M95' 'C(739)=M46' 'C(946)=M52' 'C(947)=M54' 'I(3758)=1' 'I(3768)=1' 'I(3719)=1' 'I(3926)=1' 'I(3927)=1' 'I(4358)=3' 'I(4368)=3' 'I(4319)=3' 'I(4527)=3' 'I(4526)=3' 'show=R(1088)' 'show=R(1089)' 'show=L(680)' 'show=R(1260)' 'show=R(1261)' nc=out.nc listing=out.lst
