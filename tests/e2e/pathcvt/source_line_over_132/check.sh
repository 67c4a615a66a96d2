# Line 2 is 210 characters long: its end (the 200 zeros' tail and the Z value 3) would be
# lost. It is reported with its line and the source gives no CL file. Line 1 is 150
# characters long too, but only blanks lie past column 132: nothing is lost there.
set -e
[ ! -e long.clf ]
