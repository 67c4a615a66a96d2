# The run ended on the internal error: neither file, nor a temporary of one, is left.
[ -z "$(ls | grep -v '^tmp$')" ] || { ls; exit 1; }
