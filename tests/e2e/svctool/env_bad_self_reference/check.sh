# The run ends with the module's message (on the error stream, or in the kept
# system log once the log exists).
set -e
all=$(cat .err tmp/*.syslog 2>/dev/null || true)
grep -qF -- 'Line 1 of file vnrx_env.dat did not expand correctly' <<<"$all" || { echo 'missing: Line 1 of file vnrx_env.dat did not expand correctly'; exit 1; }
grep -qF -- ' $LOOP expanded to NULL' <<<"$all" || { echo 'missing:  $LOOP expanded to NULL'; exit 1; }
