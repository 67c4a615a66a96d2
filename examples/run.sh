#!/usr/bin/env bash
# The sample run: vpo on the sample CL source and machine data of this directory. vpo finds
# mill.mdfa in the run directory, starts pathcvt (found in VNRX_ROOT_DIR) to convert
# part1.cls, and writes the NC output and the listing; the run happens in a fresh directory
# whose files are shown at the end.
set -euo pipefail
bin=$(cd "${1:-build/bin}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
run=$(mktemp -d "${TMPDIR:-/tmp}/vpo-sample.XXXXXX")
trap 'rm -rf "$run"' EXIT
cp "$here/part1.cls" "$here/mill.mdfa" "$run/"
cd "$run"
status=0
env VNRX_ROOT_DIR="$bin" VNRX_APT_VOC="$here/../data/apt.voc" VNRX_TMP_DIR="$run" \
  "$bin/vpo" -MDF=mill -CLF=part1 || status=$?
for f in part1.nc part1.lst; do
  if [ -f "$f" ]; then
    echo "==> $f"
    cat "$f"
  fi
done
exit "$status"
