# Kept without notes or errors: header, the end line, no summary (expected.err is empty).
# The login, node and system fields vary with the host and are masked.
log=tmp/svctoolc66d0000.syslog
[ -f "$log" ] || { echo "no log $log"; ls tmp; exit 1; }
sed -e 's/^\(\*\*\* system log created by \)[^ ].* on /\1USER on /' -e 's/^\(Node Name    :- \).*/\1NODE/' \
    -e 's/^\(Machine type :- \).*/\1MACHINE/' -e 's/^\(OS           :- \)[^ ]* [0-9]*\.[0-9]* $/\1OS/' "$log" |
  diff -u - <(printf '%s\n' '*** system log created by USER on Tue Nov 14 22:13:20 2023' '' \
    'Node Name    :- NODE' 'Machine type :- MACHINE' 'OS           :- OS' \
    'error was compiled without CHECKING_COMPILE' '@@@ End of session Tue Nov 14 22:13:20 2023' '')
