[ -z "$(ls -A tmp)" ] || { echo "scratch left"; exit 1; }
