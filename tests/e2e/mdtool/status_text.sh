# Sourced by check.sh of the cases whose output holds a file-layer status text. That text
# comes from the channel layer's message table ("File not found" once the table is
# registered, "CFI: unknown error code ..." before), so a status-text line (a blank and the
# 132-character text after the run time's blank) is compared as a placeholder; the status
# itself is printed by mdtool. The work directory is shown as @WORK@ and trailing blanks
# (the padding of names) are dropped.
normalized() {
  awk 'length($0) == 134 && substr($0, 1, 2) == "  " { print "  <status text>"; next } { print }' "$1" |
    sed -e "s#${WORK:-@WORK@}#@WORK@#g" -e "s/ *$//"
}
