# The run ends with the module's message (on the error stream, or in the kept
# system log once the log exists).
set -e
all=$(cat .err tmp/*.syslog 2>/dev/null || true)
grep -qF -- 'The #include on line 1 of file vnrx_env.dat could not be expanded' <<<"$all" || { echo 'missing: The #include on line 1 of file vnrx_env.dat could not be expanded'; exit 1; }
grep -qF -- ' ${NOCLOSE expanded to NULL' <<<"$all" || { echo 'missing:  ${NOCLOSE expanded to NULL'; exit 1; }
