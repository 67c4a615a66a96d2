# The expected NC text and tool list are made here from the rule of the fixture (tool
# t = (k - 1) mod 99 + 1 at LOAD k), as setup.sh makes the CL records; every block has
# its sequence number, N0010 on in steps of 10 (LOAD k is block k + 1).
ok=0
{
  printf '%%<CR><LF>\nN0010G70<CR><LF>\nN0020G90T0001M06<CR><LF>\n'
  for k in $(seq 2 201); do printf 'N%04dT%04dM06<CR><LF>\n' $(( (k + 1) * 10 )) $(( (k - 1) % 99 + 1 )); done
  printf 'N2030M02<CR><LF>\n'
} >nc.want
diff -u nc.want out.nc.ptp || { echo "NC output differs"; ok=1; }
# The message of the 201st LOAD and the end report.
grep -qxF '*** RECORD NUMBER = 201    ***' out.lst.lpt || { echo "no message at record 201"; ok=1; }
[ "$(grep -cxF 'NUMBER OF TOOLS USED EXCEEDS SIZE OF TOOL LIST BUFFER.  TOOL WILL NOT APPEAR IN TOOL LIST' out.lst.lpt)" = 1 ] ||
  { echo "message 84 not given once"; ok=1; }
grep -qx '  MACHINE TIME =   40.20 MINUTES  TAPE USED = .* FEET   ERRORS 1' out.lst.lpt ||
  { echo "machine time line differs"; ok=1; }
# The tool list: its 200 entries in order, then its closing line.
{
  for k in $(seq 1 200); do printf 'TOOL NUMBER   %04d         .20    MINUTES\n' $(( (k - 1) % 99 + 1 )); done
  echo '*********************************************'
} >list.want
sed -n '/^\*\*\*\*\*\*\*\*\*         TOOL LIST         \*\*\*\*\*\*\*\*\*$/,/^\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*$/p' out.lst.lpt |
  grep -e '^TOOL NUMBER' -e '^\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*\*$' >list.got
diff -u list.want list.got || { echo "tool list differs"; ok=1; }
exit $ok
