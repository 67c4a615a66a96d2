# Runs cltool loop in the work directory of a case, the settings acting as the items of a
# machine data file (load after them), and checks what it gave (see tool_check.sh).
# A case's check.sh sources this file with the arguments of cltool.
source "$(dirname "${BASH_SOURCE[0]}")/../tool_check.sh"
tool_check cltool "$(cd "$(dirname "${BASH_SOURCE[1]}")" && pwd)" "$@" load
exit $?
