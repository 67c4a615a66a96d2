set -e -o pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../kelg_check.sh"
# b.mdfa: the header, every item of a.mdfa that differs from the defaults, the column items
# of the default word layout, the version, date and name items and the history lines.
diff -u "$case_dir/expected.b" b.mdfa
no_temporary_mdf
# Rewriting b.mdfa writes the same items, under the name c.mdfa (in C(6)).
run kelg -ou=c b > c.out
diff -u <(printf ' \f\n') c.out
diff -u <(sed 's/b\.mdfa/c.mdfa/' "$case_dir/expected.b") c.mdfa
no_temporary_mdf
# vpo reads the file kelg wrote and makes the same NC program as from a.mdfa.
vpo_reads a
vpo_reads b
cmp a.ptp b.ptp
vpo_reads c
