. "$(dirname "${BASH_SOURCE[0]}")/../run_check.inc"
source "$(dirname "${BASH_SOURCE[0]}")/../../vpo_check.sh"

scratch_empty "scratch left" || exit 1
