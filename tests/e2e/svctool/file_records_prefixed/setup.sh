# Records with a length prefix: abcde, an empty one, hello, world.
printf '0005abcde00000012hello, world' > records.dat
