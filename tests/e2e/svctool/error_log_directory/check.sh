# The log can be neither created nor deleted: framed messages, the internal error with the
# system error on the error stream (there is no log yet), status 1.
# The error stream with the line of the internal error's source written LINE of SOURCE.
sed -e 's/^\(\*\*\* INTERNAL ERROR in line \)[0-9]* of .*error\.cpp$/\1LINE of SOURCE/' .err |
  same_text <(expected "$CASE/expected.err.normalized") -
