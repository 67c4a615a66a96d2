"$BIN/clwrite" cl.txt part.clf >/dev/null
