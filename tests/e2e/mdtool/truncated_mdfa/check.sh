set -e
case_dir=$(dirname "$0")
. "$case_dir/../status_text.sh"
normalized .out | diff -u "$case_dir/expected.norm" -
test ! -e new.mdf
test "$(cat old.mdf)" = "OLD CONTENT"
test -z "$(ls -A tmp)"
test -z "$(ls -A | grep mdf_tmp || true)"
