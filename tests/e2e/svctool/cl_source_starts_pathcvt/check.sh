. "$(dirname "${BASH_SOURCE[0]}")/../cl_check.inc"
