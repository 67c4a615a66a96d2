# -OB wins over -UB and -OI: x.bcl, and nothing else. Its words, most significant byte first:
# the default header "EIA494 A PRI" in three text words; GOTO/1,2,3 (statement 1): 0x9001
# and sequence 0, then 1, 2, 3 x 10000; no FINI in the source: 0x8000 with sequence 2k - 1 = 1.
set -e
[ -z "$(ls | grep -v -e '^part.cls$' -e '^apt.voc$' -e '^bcl.voc$' -e '^x.bcl$' -e '^tmp$')" ]
od -An -tx1 -v -w4 x.bcl | tr -d ' ' | diff -u - <(printf '%s\n' 45494134 39342041 20505249 90010000 00002710 00004e20 00007530 80000001)
