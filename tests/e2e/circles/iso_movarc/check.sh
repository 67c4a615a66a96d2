# The NC file whole, the radii of its arcs from the words as written, no message.
set -e -o pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../vpo_check.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../arc_check.sh"
circle_case_checks offset 10 0 0
