# Shared by the check scripts of the kelg cases, sourced by a case's check.sh in the work
# directory after the run:
#   source "$(dirname "${BASH_SOURCE[0]}")/../kelg_check.sh"
# It sets case_dir to the directory of the sourcing check.sh.
case_dir=$(cd "$(dirname "${BASH_SOURCE[1]}")" && pwd)

# run PROGRAM ARG...: a program of the suite in the work directory, in the clean environment
# that the runner gives the case's own run (the clock fixed at 27 Dec 2026 10:30 UTC), with
# the further variables of the array run_env.
run_env=()
run() {
  local program=$1
  shift
  env -i PATH="$BIN:/usr/bin:/bin" HOME="$WORK" TZ=UTC LOGNAME=tester LANG=C \
    VNRX_TMP_DIR="$WORK/tmp" VNRX_ROOT_DIR="$WORK" VNRX_TEST_CLOCK=1798367400 "${run_env[@]}" \
    "$BIN/$program" "$@"
}

# no_temporary_mdf: no temporary binary MDF is left in the scratch directory or here.
no_temporary_mdf() {
  local left
  left=$(find "$WORK" -name '*_tmpmd_f*')
  [ -z "$left" ] || { echo "temporary MDF left: $left"; return 1; }
}

# vpo_reads MDF: vpo runs on the machine data file and the CL file part.clf, unattended,
# and finishes; the NC output and the listing are named after the MDF (MDF.ptp, MDF.lpt).
vpo_reads() {
  [ -f part.clf ] || cp "$case_dir/../part.clf" .
  run vpo -MDF="$1" -CLF=part -O="$1" -L="$1" -R=UNBLK >"$1.vpo.out"
}
