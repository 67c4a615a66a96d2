# The name 2ND does not begin with a letter; OUT's body holds the MACRO statement of INNER
# (INNER itself is a good definition, ended by the TERMAC of line 6); LAST has no TERMAC
# before the end. All three are reported, with the numbers of the statements named, and no
# CL file is left.
set -e
[ ! -e part.clf ]
