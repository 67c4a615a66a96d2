# The run ended through the exit routines: the system log of a run without errors is deleted.
shopt -s nullglob
logs=(tmp/*.syslog)
if [ "${#logs[@]}" -ne 0 ] || [ -e system_log ]; then echo "system log left behind"; exit 1; fi
