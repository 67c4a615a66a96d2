head -c 10000 /dev/urandom > src.bin
