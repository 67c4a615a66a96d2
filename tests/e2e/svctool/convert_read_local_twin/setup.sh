source "$(dirname "${BASH_SOURCE[0]}")/../fixtures.sh"
cl_twins
ln -s "$BIN/vn2mcon" vn2mcon
