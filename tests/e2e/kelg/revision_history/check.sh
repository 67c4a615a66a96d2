set -e -o pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../kelg_check.sh"
login=$(id -un | cut -c1-9)
# The revision line after 001 and 002 is 003: the login name in 9 characters, the date and
# time without the blanks of the date, the version, the name before its point, the first
# 24 characters of the comment.
rev=$(printf '003 %-9s 27DEC26 10:30 13.0  hist       first revision comment t ' "$login")
diff -u <(printf '%s\n' 'H1,001 alice     01JAN25 10:00 13.0   hist       first' \
                       'H2,002 bob       02JAN25 11:00 13.0   hist       second' "H3,${rev% }") \
        <(grep '^H' hist.mdfa | sed 's/ *$//')
no_temporary_mdf
# With all 999 history lines in use the first is dropped and the new line is H(999); the
# number after 999 is 001.
{
  printf '%s\n' 'C0,$$KELG REL = 13.0, DATA UNITS = inches' 'I8005,1300'
  for i in $(seq 1 999); do printf 'H%d,%03d line %d\n' "$i" "$i" "$i"; done
} > full.mdfa
run_env=(VNRX_VPO_REV_HISTORY=yes)
printf '1\nfull\n\n14\n1\n1\nagain\n2\n3\n' | run kelg >full.out
[ "$(grep -c '^H' full.mdfa)" = 999 ]
grep -qx 'H1,002 line 2 *' full.mdfa
grep -qx 'H998,999 line 999 *' full.mdfa
grep -qx "H999,$(printf '001 %-9s 27DEC26 10:30 13.0  full       again' "$login") *" full.mdfa
