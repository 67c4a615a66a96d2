set -e
case_dir=$(dirname "$0")
. "$case_dir/../status_text.sh"
normalized .out | diff -u "$case_dir/expected.norm" -
