# The NC output against expected.nc; the listing has no message.
ok=0
diff -u "$CASE/expected.nc" in.nc || { echo "NC output differs"; ok=1; }
if grep -q "RECORD NUMBER" in.lst; then echo "unexpected message"; ok=1; fi
exit $ok
