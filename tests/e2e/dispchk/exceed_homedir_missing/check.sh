set -e
source "$(dirname "${BASH_SOURCE[0]}")/../../dispchk_check.sh"
store_as_expected
