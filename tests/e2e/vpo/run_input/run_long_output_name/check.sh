# Neither output is made.
made=$(ls | grep "^nnn" || true)
[ -z "$made" ] || { echo "an output file was made: $made"; exit 1; }
