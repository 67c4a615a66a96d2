# A CL file of 5000 moves: its listing (on the terminal) is far longer than a pipe holds.
{
  echo '2000 1045 T:"SIGNALS"'
  echo '2000 1009 10'
  for ((i = 1; i <= 5000; i++)); do echo "5000 5 0 0 $i 0 0"; done
  echo '14000 0'
} > part.txt
write_cl part.txt part.clf
