# A run without errors deletes its log (the note alone keeps nothing) and keeps its output.
if ls tmp/*.syslog >/dev/null 2>&1; then echo "log left behind"; exit 1; fi
[ -f out.nc ] || { echo "output removed on a normal end"; exit 1; }
