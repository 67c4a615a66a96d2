. "$(dirname "${BASH_SOURCE[0]}")/../run_check.inc"
[ -f sub/part.nc ] && [ -f sub/part.lpt ] || { echo "outputs not in the -DIR directory"; ls -R; exit 1; }
