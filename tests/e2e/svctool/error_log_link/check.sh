# A symbolic link of the log's name is never written through: it is deleted and the log
# created in its place; the file it pointed to is untouched.
log=tmp/svctoolc66d0000.syslog
[ -f "$log" ] && [ ! -L "$log" ] || { echo "log is not a plain file"; exit 1; }
[ "$(cat victim.txt)" = precious ] || { echo "link target changed"; exit 1; }
grep -x 'error was compiled without CHECKING_COMPILE' "$log" >/dev/null
