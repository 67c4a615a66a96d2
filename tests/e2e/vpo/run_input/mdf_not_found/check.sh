# An aborted run leaves no scratch file or reservation behind.
scratch_empty "scratch files left" || exit 1
