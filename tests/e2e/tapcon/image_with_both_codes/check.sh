# The image fits neither code: after switching to EIA it showed the ISO end of block, and the
# conversion ended there instead of switching back for ever. No text was made: the file of
# that name keeps what it held.
[ "$(cat both.txt)" = "OLD TEXT" ]
[ -z "$(ls | grep -v -e '^both.bin$' -e '^both.txt$' -e '^tmp$')" ]
