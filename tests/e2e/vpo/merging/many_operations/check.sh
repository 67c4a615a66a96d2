# 100 OP records on the first head, each followed by one move: the table takes operations
# 1 to 99, the 100th OP record (source line 201, record number 2010) gets message 9 and
# is no operation, so its move is never written and the run ends at it.
# Every block has its sequence number, N0010 on in steps of 10 (the move to Z i is block
# i + 2).
{ printf '%s\n' 'IOIII FIOII IKMII IIFFF ' '%<CR><LF>' 'N0010G70<CR><LF>' 'N0020G90<CR><LF>' 'N0030G01X2.Z1.F1.<CR><LF>'
  for i in $(seq 2 99); do printf 'N%04dZ%s.<CR><LF>\n' $(( (i + 2) * 10 )) "$i"; done
  printf '%s\n' 'N1020M02<CR><LF>'; } > nc.want
same_text nc.want p.ptp || exit 1
seq 1 99 | sed 's/.*/**** OP NUMBER &. ****/' > op.want
grep 'OP NUMBER' p.lpt > op.got
diff -u op.want op.got || exit 1
[ "$(grep -c 'RECORD NUMBER' p.lpt)" = 1 ] || exit 1
grep -A1 'RECORD NUMBER' p.lpt > msg.got
printf '%s\n' '*** RECORD NUMBER = 2010   ***' 'INPUT VALUE OUT OF ALLOWABLE RANGE.  IGNORED COMMAND.' > msg.want
diff -u msg.want msg.got
