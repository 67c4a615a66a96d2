source "$(dirname "${BASH_SOURCE[0]}")/../kelg_check.sh"
# 1e250 is written whole: "R12,", a 1 and 250 zeros, the point and the one decimal kept
# (257 characters, padded to 260).
grep -qx "R12,1$(printf '0%.0s' $(seq 1 250)).0   " out.mdfa
# 1e300 with its point needs 4 + 301 + 2 characters, more than the 264 of a line: the
# conversion ends (after the screen clear) with the line naming the item, the MDFA is not saved, the file of that
# name keeps its content and no temporary MDF is left.
cp out.mdfa saved.copy
rc=0
run kelg -ou=out huge.mdf >huge.out || rc=$?
[ "$rc" = 1 ]
printf ' \f\n  VALUE TOO LONG FOR AN MDFA LINE: R(12)\n **out.mdfa NOT SAVED**\n' | same_text - huge.out
cmp out.mdfa saved.copy
no_temporary_mdf
