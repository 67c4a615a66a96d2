set -e -o pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../kelg_check.sh"
# The start menu has no default: at the end of the input it is asked until the console's
# cap of 20 reads at the end, which ends the run in order (status 0).
[ "$(grep -c '^      KELG VERSION 13.0$' "$WORK/.out")" = 21 ]
[ "$(tail -n 1 "$WORK/.out")" = ' END OF INPUT: RUN TERMINATED' ]
# The rename prompt and the revision comment have no answer to give at the end of the
# input: the run ends there, and nothing is saved (the temporary file is removed).
printf '2\nx\n\n13\n' | run kelg >rename.out
tail -n 2 rename.out | diff -u <(printf ' %s\n' 'ENTER NEW NAME FOR CURRENT MDFA: ' 'END OF INPUT: RUN TERMINATED') -
run_env=(VNRX_VPO_REV_HISTORY=yes)
printf '2\nx\n\n14\n1\n' | run kelg >comment.out
tail -n 2 comment.out | diff -u <(printf ' %s\n' 'REVISION COMMENT[24 characters <CR>]?' 'END OF INPUT: RUN TERMINATED') -
[ ! -e x.mdfa ]
no_temporary_mdf
