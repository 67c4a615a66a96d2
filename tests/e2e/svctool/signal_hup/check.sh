# A hang-up (signal 1) ends the run with status 1, the system log handled as at a normal end: no
# log left (no error was raised); the output being written is abandoned. Console text still
# buffered is not written (the end is made with async-signal-safe calls only), so standard
# output is not compared.
if ls tmp/*.syslog >/dev/null 2>&1; then echo "log left behind"; exit 1; fi
[ ! -e out.nc ] || { echo "output left behind"; exit 1; }
