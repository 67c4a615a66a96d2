# Lines 1 to 11 are one statement of 11 fields of 100 characters (joined, 1,117 characters):
# it is refused for its length, once, and its continuation lines (line 11 among them, after
# the text was full) are not read as statements of their own. No CL file.
set -e
[ ! -e long.clf ]
