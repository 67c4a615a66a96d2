# The 20 new files were still open at the stop of the layer: closed with abandon, they
# are gone; the 21st was never made.
for i in $(seq 1 21); do
  if [ -e "f$i" ]; then echo "f$i left behind"; exit 1; fi
done
# The list of the channels in use goes to the system log when the 21st open fails.
ls tmp/*.syslog >/dev/null 2>&1 || { echo "no system log kept"; exit 1; }
log=$(ls tmp/*.syslog | head -1)
{
  grep -qx 'VN File Channels in use:' "$log" || { echo "no channel list in the log"; exit 1; }
  for i in $(seq 0 19); do
    grep -qx "Channel $i '$WORK/f$((i+1))'" "$log" || { echo "channel $i missing from the log"; exit 1; }
    grep -qx "          \['f$((i+1))'\]" "$log" || { echo "name as opened of channel $i missing"; exit 1; }
  done
}
exit 0
