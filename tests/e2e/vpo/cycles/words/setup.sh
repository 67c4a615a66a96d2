# The machine data of the case: the shared machine with the cycle-word options of the case.
# Two peck steps (I(130) = 2, the second in address 14, I), step words in every block
# (I(1673) = 2); the feed word alone before a restated cycle (L(839)) and named "FC" (L(684),
# C(400)); the cycle rapid feed word E with M(46) (L(595), address 55 valid); the feed-to
# word in every block (I(1671) = 2); the CAM word W (address 58 valid, 2 digits, leading
# zeros suppressed); the dwell word scaled by R(1090) = 0.5 (L(842)); the clearance word
# relative to the hole (I(91 + p) = 2) and the feed-to word relative to the clearance level
# (I(54 + p) = 1) for every position code p.
printf '%s\n' I130,2 I892,1 I1673,2 L839,T L684,T C400,FC L595,T I933,1 I1671,2 I936,1 C66,W \
  I196,2 I271,0 I346,2 L842,T R1090,0.5 >> m.mdfa
for p in $(seq 1 37); do
  printf 'I%d,2\nI%d,1\n' $((91 + p)) $((54 + p)) >> m.mdfa
done
write_cl cl.txt cl.clf
