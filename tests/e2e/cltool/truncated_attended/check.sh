source "$(dirname "${BASH_SOURCE[0]}")/../check_cltool.sh" read cl.clf
