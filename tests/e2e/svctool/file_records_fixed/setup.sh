# Two fixed records of 500 bytes: fifty times 0123456789, then 500 times X.
for i in $(seq 50); do printf 0123456789; done > records.dat
printf 'X%.0s' $(seq 500) >> records.dat
