# The dump in MDFA syntax converts back to the same binary MDF, byte for byte.
set -e
sed -e 's/^ //' -e 's/  \[[0-9]* words\]$//' -e '/^status /d' .out > b.mdfa
"$BIN/mdtool" mdfa2b=b.mdfa,b.mdf > b.out
test ! -s b.out
cmp a.mdf b.mdf
