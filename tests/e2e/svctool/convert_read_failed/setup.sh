source "$CASE/../fixtures.sh"
cl_twins
ln -s "$BIN/vn2mcon" vn2mcon
head -c 20 be.clf > short.clf
