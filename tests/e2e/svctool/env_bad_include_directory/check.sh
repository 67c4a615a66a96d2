# An include that names a directory is an include of a file that does not exist.
set -e
grep -qF -- 'The include file sub included in file vnrx_env.dat does not exist' .err
