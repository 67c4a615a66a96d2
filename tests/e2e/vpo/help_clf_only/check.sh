# The help text touches no file: no scratch name is reserved, no output is made.
left=$(ls -A | grep -v -e '^\.out$' -e '^\.err$' -e '^tmp$')
[ -z "$left" ] || { echo "files left: $left"; exit 1; }
[ -z "$(ls -A tmp)" ] || { echo "scratch files left: $(ls -A tmp)"; exit 1; }
