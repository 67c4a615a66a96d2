# The NC output against nc.expected; the listing has no message.
case_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ok=0
diff -u "$case_dir/nc.expected" in.nc || { echo "NC output differs"; ok=1; }
if grep -q "RECORD NUMBER" in.lst; then echo "unexpected message"; ok=1; fi
exit $ok
