source "$(dirname "${BASH_SOURCE[0]}")/../check_h16tool.sh" loop cl.clf 'I(797)=1' 'I(2144)=1' 'I(749)=1' 'I(750)=1' 'show=I(2143)'
