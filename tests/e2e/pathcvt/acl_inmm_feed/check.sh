# -US: the feed words stay as written. Worked out by hand: no header line, so the default
# header; the FEDRAT statement is not changed and keeps its text as written (blanks and
# lower case), without its leading and trailing blanks; the CYCLE's feed mode is MMPM as
# written; TPI,4 becomes LEAD,0.25 whatever the feed flag; FINI is appended.
set -e
diff -u "$CASE/expected.acl" part.acl
