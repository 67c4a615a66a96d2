source "$(dirname "${BASH_SOURCE[0]}")/../../vpo_check.sh"
# An aborted run leaves no scratch file or reservation behind.
scratch_empty "scratch files left" || exit 1
