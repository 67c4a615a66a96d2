# Written by hand: a little-endian CL file (le.clf) as pathcvt writes one, a GOTO record and
# the FINI record of three words that has no subtype, and its big-endian twin (want_be.clf).
#   GOTO (class 5000, subtype 5): length 24, sequence 1, the value 1.0;
#   FINI (class 14000): length 12, sequence 2.
le='\x18\0\0\0\x01\0\0\0\x88\x13\0\0\x05\0\0\0'
le+='\0\0\0\0\0\0\xf0\x3f'
le+='\x0c\0\0\0\x02\0\0\0\xb0\x36\0\0'
be='\0\0\0\x18\0\0\0\x01\0\0\x13\x88\0\0\0\x05'
be+='\x3f\xf0\0\0\0\0\0\0'
be+='\0\0\0\x0c\0\0\0\x02\0\0\x36\xb0'
printf "$le" > le.clf
printf "$be" > want_be.clf
