set -e
all=$(cat .err tmp/*.syslog 2>/dev/null || true)
grep -qE 'Attempt to free already free block at &0x[0-9a-f]+' <<<"$all"
