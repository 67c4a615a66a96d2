set -e
source "$(dirname "${BASH_SOURCE[0]}")/../../dispchk_check.sh"
# The run itself could write the missing value.
store_as_expected
# The same store again with every write refused (a file-size limit of 0; permissions do not
# stop root): the failure is named, the entries are not validated, the status is 1, and the
# store is left as it was. Standard output and error go through one pipe, which the limit
# does not touch.
cp "$case_dir/files/registry" registry
got=$(DISPCHK_REGISTRY_FILE=$WORK/registry bash -c 'trap "" XFSZ; ulimit -f 0; exec "$0"' \
        "$BIN/dispchk" 2>&1; echo "status $?")
diff -u <(sed "s#@WORK@#$WORK#g" "$case_dir/expected.refused") <(printf '%s\n' "$got")
store_equals "$case_dir/files/registry"
