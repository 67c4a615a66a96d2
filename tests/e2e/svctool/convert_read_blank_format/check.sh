# No converter run for a blank format name.
[ ! -e tmp/vn2mcon.log ]
