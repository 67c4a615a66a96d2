source "$(dirname "${BASH_SOURCE[0]}")/../fixtures.sh"
recording_lp
