# A comparison in the middle fails.
grep -qx one .out
cmp .out args.missing
grep -qx one .out
