. "$(dirname "${BASH_SOURCE[0]}")/../run_check.inc"

scratch_empty "scratch left" || exit 1
