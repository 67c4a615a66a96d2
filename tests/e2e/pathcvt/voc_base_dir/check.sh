"$BIN/cldump" a.clf | sed -n 2p | grep -qx " 2 2000 2 :"
