source "$(dirname "${BASH_SOURCE[0]}")/../check_vpo17.inc"
