set -e -o pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../kelg_check.sh"
# Every form of the H switch prints the same help and ends.
for form in -H=x -H; do
  run kelg "$form" </dev/null >h.out
  diff -u "$case_dir/expected.out" h.out
done
# -help is not the switch H (the switch text must be a prefix of the name): an ordinary run
# shows the start menu, and TERMINATE ends it.
printf '3\n' | run kelg -help >help.out
grep -qx '      KELG VERSION 13.0' help.out
if grep -q 'MACHINE DATA FILE GENERATION' help.out; then exit 1; fi
