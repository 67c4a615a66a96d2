head -c 2000 /dev/urandom > data.bin
cp data.bin orig.bin
