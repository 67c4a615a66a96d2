# A motion value of 64 integer digits (2^210, which a double holds exactly) is written with
# all its digits: "%-.7f" gives the 64 digits, the point and seven zeros, and the zeros go.
# The line is 78 characters long, so it is not split.
diff -u "$CASE/expected.acl" part.acl
