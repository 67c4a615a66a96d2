# Two binary MDFs of version 1300 with one real item beyond what an MDFA line of ordinary
# values holds: large.mdf R(12) = 1e250 (the double 0x73D658E3AB795204), huge.mdf R(12) =
# 1e300 (0x7E37E43C8800759C), each record N = 5, type 2, index 12, the double's bytes in the
# little-endian order of the binary files.
printf '%s\n' 'C0,$$KELG REL = 13.0, DATA UNITS = inches' 'I8005,1300' > head.mdfa
"$BIN/mdtool" mdfa2b=head.mdfa,large.mdf >/dev/null
cp large.mdf huge.mdf
printf '\005\0\0\0\002\0\0\0\014\0\0\0\x04\x52\x79\xab\xe3\x58\xd6\x73' >> large.mdf
printf '\005\0\0\0\002\0\0\0\014\0\0\0\x9c\x75\x00\x88\x3c\xe4\x37\x7e' >> huge.mdf
