# The run ends with the module's message (on the error stream, or in the kept
# system log once the log exists).
set -e
all=$(cat .err tmp/*.syslog 2>/dev/null || true)
grep -qF -- 'You must set the value of VNRX_ROOT_DIR prior to running' <<<"$all" || { echo 'missing: You must set the value of VNRX_ROOT_DIR prior to running'; exit 1; }
