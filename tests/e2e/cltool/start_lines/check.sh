source "$(dirname "${BASH_SOURCE[0]}")/../check_cltool.sh" loop cl.clf 'I(8008)=1' 'I(7904)=2' 'C(1095)=<PPRINT,2,1,6>' 'C(1096)=X<PARTNO,1,4>' 'I(749)=0' 'I(750)=1' nc=out.nc
