set -e -o pipefail
# The refused choices make no file.
[ -z "$(ls | grep -v '^tmp$')" ]
