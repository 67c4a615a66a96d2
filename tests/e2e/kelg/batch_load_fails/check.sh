set -e -o pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../kelg_check.sh"
[ -z "$(find . -name 'x*')" ]
