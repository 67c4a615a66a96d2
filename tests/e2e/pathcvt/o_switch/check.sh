# -O takes the kind from the header; without one the name gets ".clf".
set -e
[ -s scratch.iso.clf ]
[ ! -e lower.clf ]
