# The run ends with the module's message (on the error stream, or in the kept
# system log once the log exists).
set -e
all=$(cat .err tmp/*.syslog 2>/dev/null || true)
grep -qF -- 'The include file nothere.dat included in file vnrx_env.dat does not exist' <<<"$all" || { echo 'missing: The include file nothere.dat included in file vnrx_env.dat does not exist'; exit 1; }
