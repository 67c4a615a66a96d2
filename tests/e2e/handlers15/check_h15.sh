# Runs cltool state in the work directory of a case and checks what it gave (see tool_check.sh);
# a case's extra.sh, when it has one, makes further checks in the work directory. A case's
# check.sh sources this file with the arguments of cltool state.
case_dir=$(cd "$(dirname "${BASH_SOURCE[1]}")" && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/../tool_check.sh"
tool_check cltool "$case_dir" state "$@"
ok=$?
if [ -f "$case_dir/extra.sh" ]; then bash "$case_dir/extra.sh" || ok=1; fi
exit $ok
