spool=$(ls tmp)
[ "$(echo "$spool" | wc -l)" = 1 ] || { echo "scratch files: $spool"; exit 1; }
[ "$(cat lp.args)" = "-doffice $WORK/tmp/$spool" ] || { echo "print command: $(cat lp.args)"; exit 1; }
sed 's/ *$//' .out | same_text <(expected "$CASE/expected.out.text" | sed "s#@SPOOL@#$spool#") -
grep -q '^PRINTED ::' "tmp/$spool" || { echo "no page header in the spool file"; exit 1; }
grep -q 'G01   X1\.       Y2\.       Z3\. ' "tmp/$spool" || { echo "no block in the spool file"; exit 1; }
grep -q 'G01X1\.Y2\.Z3\.F10\.<CR><LF>' part.nc
