# An abandoned file is deleted and the converter is not run for it.
[ ! -e tmp/vn2mcon.log ] && [ ! -e out.clf ]
