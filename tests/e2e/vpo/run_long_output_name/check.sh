! ls | grep -q "^nnn" || { echo "an output file was made"; exit 1; }
