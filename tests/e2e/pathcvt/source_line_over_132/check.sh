# Line 2 is 210 characters long: its end (the 200 zeros' tail and the Z value 3) would be
# lost. It is reported with its line and the source gives no CL file.
set -e
[ ! -e long.clf ]
