# NOSUCH has no library file (nosuch, NOSUCH, nosuch.cls, NOSUCH.CLS are all missing);
# nohead.cls begins with a GOTO; HASEND.CLS (found last, as the upper-case name with .CLS)
# holds a TERMAC. Each is reported and the conversion fails.
set -e
[ ! -e part.clf ]
