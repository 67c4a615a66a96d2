set -e -o pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../kelg_check.sh"
stale="tmp/$(id -un | cut -c1-16)_tmpmd_f.mdf"
# bad.mdfa ends inside a continued line: its conversion fails, and the file left by the
# earlier run is not loaded in its place; nothing is written.
[ ! -e y.mdfa ]
cmp "$stale" stale.copy
[ "$(ls tmp | grep -c tmpmd_f)" = 1 ]
# A good file is read through a temporary file of its own, which is deleted after.
run kelg -ou=z good >z.out
grep -qx 'C425,GOOD *' z.mdfa
if grep -q STALE z.mdfa; then exit 1; fi
cmp "$stale" stale.copy
[ "$(ls tmp | grep -c tmpmd_f)" = 1 ]
