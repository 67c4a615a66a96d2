# The help text touches no file: no scratch name is reserved, no output is made.
left=$(ls -A | grep -v -e '^\.out$' -e '^\.err$' -e '^tmp$' || true)
[ -z "$left" ] || { echo "files left: $left"; exit 1; }
scratch_empty "scratch files left" || exit 1
