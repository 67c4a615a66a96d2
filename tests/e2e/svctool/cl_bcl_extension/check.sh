# pathcvt was not started; no reservation of the scratch names is left.
[ ! -f pathcvt.argv ] || { echo "pathcvt was started"; exit 1; }
no_reservations
