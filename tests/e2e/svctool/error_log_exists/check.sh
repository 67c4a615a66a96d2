# A file of the log's name is deleted and the log created afresh (then deleted at the end).
if ls tmp/*.syslog >/dev/null 2>&1; then echo "log left behind"; exit 1; fi
