# Written by hand: a little-endian CL file (le.clf) of three text records and its big-endian
# twin (want_be.clf).
#   PPRINT (1044): the text items "MA\xdf 10  " and "A\tB     ";
#   MACHIN (1015): the text item "M\xfcHLE   " of the name, then the value 1.0;
#   DISPLY/ON (1021): the vocabulary word ON (71).
# The text items are the same bytes in both files; the header words, the value and the word
# are byte-reversed.
le='\x20\0\0\0\x01\0\0\0\xd0\x07\0\0\x14\x04\0\0'
le+='MA\xdf 10  A\tB     '
le+='\x20\0\0\0\x02\0\0\0\xd0\x07\0\0\xf7\x03\0\0'
le+='M\xfcHLE   \0\0\0\0\0\0\xf0\x3f'
le+='\x18\0\0\0\x03\0\0\0\xd0\x07\0\0\xfd\x03\0\0'
le+='\0\0\0\0\x47\0\0\0'
be='\0\0\0\x20\0\0\0\x01\0\0\x07\xd0\0\0\x04\x14'
be+='MA\xdf 10  A\tB     '
be+='\0\0\0\x20\0\0\0\x02\0\0\x07\xd0\0\0\x03\xf7'
be+='M\xfcHLE   \x3f\xf0\0\0\0\0\0\0'
be+='\0\0\0\x18\0\0\0\x03\0\0\x07\xd0\0\0\x03\xfd'
be+='\0\0\0\0\0\0\0\x47'
printf "$le" > le.clf
printf "$be" > want_be.clf
