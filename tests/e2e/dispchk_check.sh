# Shared by the check scripts of the dispchk cases, sourced by a case's check.sh in the work
# directory after the run:
#   source "$(dirname "${BASH_SOURCE[0]}")/../../dispchk_check.sh"
# It sets case_dir to the directory of the sourcing check.sh. Each function returns 0 when
# its check holds and 1 (after saying what differs) otherwise.
case_dir=$(cd "$(dirname "${BASH_SOURCE[1]}")" && pwd)

# store_equals WANT: the store file `registry` equals the file WANT, and no temporary of the
# store is left beside it.
store_equals() {
  diff -u "$1" registry || { echo "the store differs"; return 1; }
  if compgen -G '.registry-store.*' >/dev/null; then
    echo "a temporary store is left:" .registry-store.*
    return 1
  fi
}

# store_as_expected: the store equals the case's expected.registry or, when the case has
# none, the store the case started from (files/registry): the run left it unchanged.
store_as_expected() {
  if [ -f "$case_dir/expected.registry" ]; then
    store_equals "$case_dir/expected.registry"
  else
    store_equals "$case_dir/files/registry"
  fi
}
