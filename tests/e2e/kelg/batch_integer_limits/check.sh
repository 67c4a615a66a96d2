# The extreme 32-bit integers are rewritten as they stand: I1500 the smallest (-2147483648,
# 17 characters padded to 20), I1501 the largest (16, no padding), I1502 the negative of
# the largest (17, padded to 20).
printf '%s\n' 'I1500,-2147483648   ' 'I1501,2147483647' 'I1502,-2147483647   ' > want
grep '^I150[0-2],' b.mdfa | same_text want -
