set -e -o pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../kelg_check.sh"
# -OU needs a file name, with or without a value; nothing is loaded or written.
for form in -ou=x -OU; do
  rc=0
  run kelg "$form" </dev/null >ou.out || rc=$?
  [ "$rc" = 1 ]
  diff -u "$case_dir/expected.out" ou.out
done
[ -z "$(find . -name '*.mdf*')" ]
