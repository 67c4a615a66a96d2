set -e -o pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../kelg_check.sh"
# The rewrite keeps all 999 history lines.
[ "$(grep -c '^H' out.mdfa)" = 999 ]
grep -qx 'H999,999 history line number 999 *' out.mdfa
cp out.mdfa saved.copy
# With the file size limited to 16 KB a record write of the temporary binary MDF fails:
# the error line and the status text, the not-saved line, no temporary file left, and the
# MDFA as it was.
rc=0
(ulimit -f 16; trap '' XFSZ; run kelg -ou=out big.mdf) >fail.out || rc=$?
[ "$rc" = 1 ]
grep -q '^  Error writing MDF history #[0-9]*$' fail.out
grep -qx '  Disk full *' fail.out
tail -n 1 fail.out | grep -qx ' \*\*out.mdfa NOT SAVED\*\*'
cmp out.mdfa saved.copy
no_temporary_mdf
