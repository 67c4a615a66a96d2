# A file that is not there is reported as missing, without a converter run.
[ ! -e tmp/vn2mcon.log ]
