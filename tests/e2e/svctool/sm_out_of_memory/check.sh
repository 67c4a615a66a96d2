# The allocation loop ends with the out-of-memory error; before it, the base storage
# manager's report and then the storage manager's are written into the system log.
set -e
all=$(cat .err tmp/*.syslog 2>/dev/null || true)
grep -qF 'Run out of space whilst trying to allocate block of 65536 bytes' <<<"$all" || { echo "no out-of-memory message"; exit 1; }
reports() {
  # Both reports, in order, with their fixed lines.
  local f=$1
  local b s
  b=$(grep -n '^Basic Storage Manager statistics$' "$f" | head -1 | cut -d: -f1)
  s=$(grep -n '^Storage manager statistics$' "$f" | head -1 | cut -d: -f1)
  [ -n "$b" ] && [ -n "$s" ] && [ "$b" -lt "$s" ] || { echo "reports missing or out of order in $f"; return 1; }
  grep -qx '================================' "$f" || { echo "BSM heading rule"; return 1; }
  grep -q '^bytes in use: [0-9]* (max [0-9]*), n_allocs: [0-9]*, n_frees: [0-9]*, overhead: [0-9]*$' "$f" || { echo "BSM totals"; return 1; }
  grep -qx 'Pool SM system persistent area, id 3' "$f" || { echo "persistent pool"; return 1; }
  grep -qx 'Pool SM system transient area, id 2' "$f" || { echo "transient pool"; return 1; }
  grep -qx '# persistent allocs [0-9]*' "$f" || { echo "SM totals"; return 1; }
  grep -qx 'Area 1 SM system persistent area' "$f" || { echo "area 1"; return 1; }
  grep -qx 'Persistent in use memory' "$f" || { echo "histogram"; return 1; }
  # The loop's 65536-byte blocks land in the last linear bucket, which closes at the largest size.
  grep -q ' 252-  65536: *[0-9]*$' "$f" || { echo "linear histogram closing entry"; return 1; }
  grep -qx 'Transient free memory' "$f" || { echo "transient histogram"; return 1; }
}
# The error is raised, so the system log is kept and holds both reports.
ls tmp/*.syslog >/dev/null 2>&1 || { echo "no system log kept"; exit 1; }
reports "$(ls tmp/*.syslog | head -1)"
