"$BIN/clwrite" cl.txt cl.clf >/dev/null
