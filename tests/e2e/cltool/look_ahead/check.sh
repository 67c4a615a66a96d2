source "$(dirname "${BASH_SOURCE[0]}")/../check_cltool.sh" ahead cl.clf 2 factor=10
