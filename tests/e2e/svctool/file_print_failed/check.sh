# The failed print is reported; the spool file is gone all the same.
[ -z "$(ls tmp)" ]
