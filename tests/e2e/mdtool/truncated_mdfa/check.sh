set -e
. "$CASE/../status_text.sh"
normalized .out | diff -u "$CASE/expected.out.normalized" -
test ! -e new.mdf
test "$(cat old.mdf)" = "OLD CONTENT"
test -z "$(ls -A tmp)"
test "$(ls -A | grep -v "^\.out$\|^\.err$" | tr "\n" " ")" = "cut.mdfa old.mdf tmp "
