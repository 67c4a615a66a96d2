# 1-2 and 1200- pass the number test (digits and one sign) but do not read as one number to
# their end: each is reported with its line and field, and no CL file is left.
set -e
[ ! -e part.clf ]
