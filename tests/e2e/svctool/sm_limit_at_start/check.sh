set -e
all=$(cat .err tmp/*.syslog 2>/dev/null || true)
grep -qF 'Run out of space whilst trying to allocate block of' <<<"$all"
! grep -q ALLOCATED .out || { echo "a block was allocated"; exit 1; }
