# The run ends with the module's message (on the error stream, or in the kept
# system log once the log exists).
set -e
all=$(cat .err tmp/*.syslog 2>/dev/null || true)
grep -qF -- 'A #if on line 2 of file vnrx_env.dat has no #endif' <<<"$all" || { echo 'missing: A #if on line 2 of file vnrx_env.dat has no #endif'; exit 1; }
