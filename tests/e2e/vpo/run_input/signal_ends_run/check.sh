# The whole run (the case's own run) writes its NC output.
[ "$(grep -c '<CR><LF>' full.nc)" -gt 5000 ] || { echo "the run without a signal is not whole"; exit 1; }
run_env=(env -i PATH=/usr/bin:/bin HOME="$WORK" TZ=UTC LOGNAME=tester LANG=C VNRX_TMP_DIR="$WORK/tmp"
         VNRX_ROOT_DIR="$WORK/root")
# after_signal SIGNAL PID: the run PID, sent SIGNAL, ends within 10 seconds with status 1 and
# leaves nothing of its own in the scratch directory (no reservation, no scratch file). The
# runs are started with the interrupt at its default action (a background job ignores it).
after_signal() {
  local status=0
  kill -"$1" "$2"
  for ((i = 0; i < 200; i++)); do kill -0 "$2" 2> /dev/null || break; sleep 0.05; done
  if kill -0 "$2" 2> /dev/null; then
    kill -KILL "$2"
    echo "$1: the run did not end"
    return 1
  fi
  wait "$2" || status=$?
  [ "$status" = 1 ] || { echo "$1: exit status $status"; return 1; }
  [ -z "$(ls tmp | grep -v '\.syslog$')" ] || { echo "$1: left in tmp: $(ls tmp)"; return 1; }
}
# In the record loop: the listing goes to a pipe that is never read, so the run stops in
# the middle, writing a listing line, with its NC output open. An NC output that replaces a
# file leaves the old bytes; a new one is deleted.
in_loop() {
  local signal=$1 output=$2 pid
  rm -f pipe && mkfifo pipe
  env --default-signal=INT "${run_env[@]}" "$BIN/vpo" -MDF=m -CLF=part.clf -O="$output" -L=TERM > pipe 2> run.err &
  pid=$!
  exec 3< pipe
  # The NC output is open once the scratch directory holds the reservation and the output
  # directory a new file (the NC output itself or its temporary).
  for ((i = 0; i < 200; i++)); do
    [ -n "$(ls tmp | grep '\.lck$')" ] && [ "$(ls | wc -l)" -gt "$files" ] && break
    sleep 0.05
  done
  after_signal "$signal" "$pid"
  exec 3<&-
}
echo "old bytes" > kept.nc
files=$(ls | wc -l)
in_loop TERM kept; [ "$(cat kept.nc)" = "old bytes" ] || { echo "TERM: kept.nc changed"; exit 1; }
in_loop HUP new; [ ! -e new.nc ] || { echo "HUP: new.nc left"; exit 1; }
files=$(ls | wc -l)
in_loop INT kept; [ "$(cat kept.nc)" = "old bytes" ] || { echo "INT: kept.nc changed"; exit 1; }
grep -qx 'O/S ERROR: signal 2, code 00000000' run.err || { echo "INT: not reported"; exit 1; }
[ "$(ls | wc -l)" = "$files" ] || { echo "files left: $(ls)"; exit 1; }
rm -f tmp/*.syslog
# While pathcvt converts the CL source: the run stops its child, which is gone afterwards,
# and removes the scratch CL file the child was writing.
in_child() {
  local signal=$1 pid
  rm -f child.pid
  env --default-signal=INT "${run_env[@]}" "$BIN/vpo" -MDF=m -CLF=part.cls -R=UNBLK > run.out 2>&1 &
  pid=$!
  for ((i = 0; i < 200; i++)); do [ -s child.pid ] && break; sleep 0.05; done
  [ -s child.pid ] || { echo "$signal: the converter did not start"; return 1; }
  after_signal "$signal" "$pid"
  ! kill -0 "$(cat child.pid)" 2> /dev/null || { echo "$signal: the converter still runs"; return 1; }
  [ ! -e part.nc ] && [ ! -e part.lpt ] || { echo "$signal: an output was left"; return 1; }
  rm -f tmp/*.syslog
}
in_child TERM
in_child INT
