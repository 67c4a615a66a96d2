. "$(dirname "${BASH_SOURCE[0]}")/../run_check.inc"

[ -z "$(ls -A tmp)" ] || { echo "scratch left: $(ls -A tmp)"; exit 1; }
