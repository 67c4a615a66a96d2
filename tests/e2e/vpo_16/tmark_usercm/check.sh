source "$(dirname "${BASH_SOURCE[0]}")/../check_vpo16.inc"
