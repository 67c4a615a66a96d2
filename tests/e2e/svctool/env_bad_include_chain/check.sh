# The run ends with the module's message (on the error stream, or in the kept
# system log once the log exists).
set -e
all=$(cat .err tmp/*.syslog 2>/dev/null || true)
grep -qF -- 'A recursive #include was found in the environment file c11.dat ' <<<"$all" || { echo 'missing: A recursive #include was found in the environment file c11.dat '; exit 1; }
