set -e -o pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../kelg_check.sh"
stale="tmp/$(id -un | cut -c1-16)_tmpmd_f.mdf"
# bad.mdfa ends in a C line that ends in ",": at the end of the text the line is taken as
# it stands (its comma part of the text), through a temporary file of the run's own; the
# file left by the earlier run is not loaded in its place and stays as it was.
grep -qx 'C425,cut, *' y.mdfa
if grep -q STALE y.mdfa; then exit 1; fi
cmp "$stale" stale.copy
[ "$(ls tmp | grep -c tmpmd_f)" = 1 ]
# A good file is read through a temporary file of its own, which is deleted after.
run kelg -ou=z good >z.out
grep -qx 'C425,GOOD *' z.mdfa
if grep -q STALE z.mdfa; then exit 1; fi
cmp "$stale" stale.copy
[ "$(ls tmp | grep -c tmpmd_f)" = 1 ]
