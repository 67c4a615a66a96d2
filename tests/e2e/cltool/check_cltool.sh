# Runs cltool in the work directory of a case and checks what it gave (see tool_check.sh).
# A case's check.sh sources this file with the cltool arguments.
source "$(dirname "${BASH_SOURCE[0]}")/../tool_check.sh"
tool_check cltool "$(cd "$(dirname "${BASH_SOURCE[1]}")" && pwd)" "$@"
exit $?
