# Runs h16tool in the work directory of a case and checks what it gave (see tool_check.sh).
# A case's check.sh sources this file with the h16tool arguments.
source "$(dirname "${BASH_SOURCE[0]}")/../tool_check.sh"
tool_check h16tool "$(cd "$(dirname "${BASH_SOURCE[1]}")" && pwd)" "$@"
exit $?
