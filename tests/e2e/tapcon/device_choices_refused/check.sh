# The refused choices make no file.
[ -z "$(ls | grep -v '^tmp$')" ]
