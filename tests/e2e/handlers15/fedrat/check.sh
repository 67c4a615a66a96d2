source "$(dirname "${BASH_SOURCE[0]}")/../check_h15.sh" m.mdfa cl.clf step state=feed
