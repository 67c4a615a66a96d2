# The log can be neither created nor deleted: framed messages, the internal error with the
# system error on the error stream (there is no log yet), status 1.
here=$(dirname "${BASH_SOURCE[0]}")
sed -e 's/^\(\*\*\* INTERNAL ERROR in line \)[0-9]* of .*error\.cpp$/\1LINE of SOURCE/' .err |
  diff -u <(sed "s#@WORK@#$WORK#g" "$here/expected.txt") -
