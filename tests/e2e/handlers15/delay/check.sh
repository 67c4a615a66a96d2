source "$(dirname "${BASH_SOURCE[0]}")/../check_h15.sh" m.mdfa cl.clf nc=out.nc listing=out.lst state=spindle
