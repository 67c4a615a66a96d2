# NOWORD is not in iso.voc; the PPRINT text (80 characters) does not fit the 72 columns of
# its one card; 1-2 does not read as one number; AUXFUN's card text (84 characters) has no
# comma to continue it at; FOO is no major word. All are reported and no ISO file is left.
set -e
[ ! -e part.iso ]
