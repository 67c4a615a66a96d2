# 201 LOADs: tools 1 to 99, 1 to 99, then 1 to 3; record k is LOAD number k.
{
  echo "# LOAD 201 times: the tool list holds 200 entries."
  for k in $(seq 1 201); do
    t=$(( (k - 1) % 99 + 1 ))
    echo "1000 $k"
    echo "2000 1075 w:226 $t"
  done
  echo "14000 0"
} >cl.txt
write_cl cl.txt cl.clf
