# The value file is deleted once taken.
[ -z "$(ls tmp)" ]
