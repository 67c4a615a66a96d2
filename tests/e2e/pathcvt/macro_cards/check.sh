# Worked out by hand. The first statement calls OUTER before its definition: its body, X = 3,
# replaces it at the head of the list: CALL/MAC1,A=3,B=7 (line 8) and SPINDL/3,CLW (line 9);
# that CALL is expanded in a second pass: MAC1's GOTO/A,B,0 (line 3, comment gone) and
# FEDRAT/B,IPM (lines 4-5 joined, numbered 4) with A = 3, B = 7. CALL/MAC1,B=4,A=1,A=9: the
# later A wins (9), B = 4; CALL/MAC1,A=1 takes the default B = 2. The definitions are gone.
set -e
diff -u "$CASE/expected.iso" part.iso
