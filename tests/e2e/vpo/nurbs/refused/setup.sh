# The CL text: a FROM and a move, 32 KNOTS records of 63 knots each (1, 2, ... 2016), ORDER/10,
# one control point, a move, a curve of order 4 (knots 1, 2, 3, five control points) and a
# move; each record after a source reference naming its record number.
{
  echo '1000 1'; echo '5000 3 0 0 0 0 0'
  echo '1000 2'; echo '5000 5 0 0 1 0 0'
  v=1
  for r in $(seq 3 34); do
    line='2000 1051'
    for k in $(seq 1 63); do line="$line $v"; v=$((v + 1)); done
    echo "1000 $r"; echo "$line"
  done
  echo '1000 35'; echo '2000 1050 10'
  echo '1000 36'; echo '2000 1052 2 1 0'
  echo '1000 37'; echo '5000 5 0 0 3 0 0'
  echo '1000 38'; echo '2000 1051 1 2 3'
  n=39
  for x in 4 5 6 7 8; do echo "1000 $n"; echo "2000 1052 $x 1 0"; n=$((n + 1)); done
  echo '1000 44'; echo '5000 5 0 0 9 0 0'
  echo '14000 0'
} > cl.txt
write_cl cl.txt part.clf
