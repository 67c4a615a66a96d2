# Every axis-motion order I(1032) on two moves of a 3-axis mill: (0,0,0) to (1,2,3), all
# three axes, then to (4,2,5), X and Z. Each line of expected.orders is an order and its
# NC records (without end of block) in order, joined by " | ".
set -u
: > got
for o in 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16; do
  line=$("$BIN/motiontool" layout 'L(437)=F' "I(1032)=$o" 'FROM/0,0,0' 'GOTO/1,2,3' 'GOTO/4,2,5' \
    | grep -E '^(NC|MSG)' | sed -e 's/<CR><LF>//' | paste -sd'|' | sed 's/|/ | /g')
  echo "$o: $line" >> got
done
diff -u "$CASE/expected.orders" got
