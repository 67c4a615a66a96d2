set -e
. "$CASE/../status_text.sh"
normalized .out | diff -u "$CASE/expected.out.normalized" -
