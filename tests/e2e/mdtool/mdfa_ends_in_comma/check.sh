set -e
# The dump, the load status and I(589); C(425), a 66-character item, holds the text with its
# comma (mdtool shows it with its positions and length).
sed '$d' .out | sed 's/ *$//' | same_text "$CASE/expected.out.text" -
tail -n 1 .out | grep -Eqx ' C\(425\) [0-9]+\.\.[0-9]+ 66 "A TEXT THAT GOES ON,"'
cmp new.mdf old.mdf
test -z "$(ls -A tmp)"
