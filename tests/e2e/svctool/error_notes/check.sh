# 101 notes whose text ends with a newline: each "+++" line carries the text once with no
# empty line after it; the first 100 get a trace-back, the 101st the suppression line.
log=tmp/svctoolc66d0000.syslog
[ "$(grep -c '^\*\*\* NOTE:: in line [0-9]* of .*svc_error.cpp$' "$log")" = 101 ] || { echo "note headings"; exit 1; }
[ "$(grep -c '^+++ checked$' "$log")" = 101 ] || { echo "note texts"; exit 1; }
[ "$(grep -A1 '^+++ checked$' "$log" | grep -c '^$')" = 0 ] || { echo "empty line after a note"; exit 1; }
[ "$(grep -c '^\[ 1\] ' "$log")" = 100 ] || { echo "trace-backs"; exit 1; }
tail -n 4 "$log" | head -n 3 | diff -u - <(printf '%s\n' '+++ checked' '  Traceback suppressed after 100 notes' '@@@ End of session Tue Nov 14 22:13:20 2023')
