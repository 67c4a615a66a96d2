# The run ends with the module's message (on the error stream, or in the kept
# system log once the log exists).
set -e
all=$(cat .err tmp/*.syslog 2>/dev/null || true)
grep -qF -- 'A recursive #include was found in the environment file vnrx_env.dat ' <<<"$all" || { echo 'missing: A recursive #include was found in the environment file vnrx_env.dat '; exit 1; }
