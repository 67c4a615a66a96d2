source "$CASE/../fixtures.sh"
cl_twins
ln -s "$BIN/vn2mcon" vn2mcon
