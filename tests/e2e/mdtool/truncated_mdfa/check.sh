set -e
case_dir=$(dirname "$0")
. "$case_dir/../status_text.sh"
normalized .out | diff -u "$case_dir/expected.norm" -
test ! -e new.mdf
test "$(cat old.mdf)" = "OLD CONTENT"
test -z "$(ls -A tmp)"
test "$(ls -A | grep -v "^\.out$\|^\.err$" | tr "\n" " ")" = "cut.mdfa old.mdf tmp "
