# Names without a directory are taken in the directory of -DIR: the text is read there and
# the image (N 69, 1 1, <EOB> 128, one fill row) written there.
[ "$(od -An -v -tu1 sub/a.bin | xargs)" = "69 1 128 127" ]
[ ! -e a.bin ]
