# Regenerates a case's h15tool.expected and nc.expected from the program's output, for
# checking by hand before they are committed:  bash regen.sh CASE
set -e
here=$(cd "$(dirname "$0")" && pwd)
bin=$here/../../../build/bin
d=$here/$1
w=$(mktemp -d)
cp -r "$d/files/." "$w/"
args=$(sed -n 's/.*check_h15.sh" //p' "$d/check.sh")
(cd "$w" && "$bin/clwrite" cl.txt cl.clf && eval "\"$bin/h15tool\" $args" > "$d/h15tool.expected")
[ -f "$w/out.nc" ] && cp "$w/out.nc" "$d/nc.expected"
rm -rf "$w"
