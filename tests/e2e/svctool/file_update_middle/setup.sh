head -c 9000 /dev/urandom > data.bin
cp data.bin orig.bin
