# The run ends with the module's message (on the error stream, or in the kept
# system log once the log exists).
set -e
all=$(cat .err tmp/*.syslog 2>/dev/null || true)
grep -qF -- 'The #endif on line 3 of file vnrx_env.dat has no #if' <<<"$all" || { echo 'missing: The #endif on line 3 of file vnrx_env.dat has no #if'; exit 1; }
