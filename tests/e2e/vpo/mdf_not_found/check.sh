# An aborted run leaves no scratch file or reservation behind.
[ -z "$(ls -A tmp)" ] || { echo "scratch files left: $(ls -A tmp)"; exit 1; }
