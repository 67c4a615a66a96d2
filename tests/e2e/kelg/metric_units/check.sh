set -e -o pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../kelg_check.sh"
# The lengths of a metric file, in millimetres: the metric values of a new file. A metric
# file that kelg writes holds every non-zero M item (each differs from its inch default).
metric_m_items() {
  printf '%s\n' M1,100.0 M2,10000.0 M3,1.0 M4,99.990 M5,.010 M6,10000.0 M10,500.0 \
    M11,9999.9990 M12,.0010 M21,99.999990 M22,.000010 \
    M28,10000.0 M29,-10000.0 M30,10000.0 M31,-10000.0 M32,10000.0 M33,-10000.0 \
    M34,10000.0 M35,-10000.0 M36,10000.0 M37,-10000.0 M38,10000.0 M39,-10000.0 \
    M40,.010 M41,.0010 M42,999.990 M43,.010 M45,10.0 M46,10000.0 M55,.0190
}
lines() { grep "^$1" "$2" | sed 's/ *$//'; }
# A metric file rewritten keeps its lengths in millimetres (read as inches, shown and
# saved in millimetres again).
diff -u <(printf '%s\n' 'C0,$$KELG REL = 13.0, DATA UNITS = millimeters') <(lines C0 out.mdfa)
diff -u <(printf '%s\n' L415,T L416,T L756,F) <(lines L out.mdfa)
diff -u <(metric_m_items) <(lines M out.mdfa)
vpo_reads out
# A new metric file: the metric values of the lengths and number formats.
printf '2\nnew\n2\n14\n1\n2\n3\n' | run kelg >new.out
diff -u <(printf '%s\n' 'C0,$$KELG REL = 13.0, DATA UNITS = millimeters') <(lines C0 new.mdfa)
diff -u <(printf '%s\n' L415,T L416,T L756,F) <(lines L new.mdfa)
diff -u <(metric_m_items) <(lines M new.mdfa)
for item in I10,5 I11,0 I12,5 I13,2 I14,5 I15,0 I193,5 I214,3 I227,3 I229,3 I232,5 I233,5 \
            I234,3 I236,3 I237,0 I267,3 I268,0 I274,3 I275,3 I612,3 I614,3 I618,0 I980,5 \
            I1030,5 I1078,4; do
  grep -qx "$item *" new.mdfa
done
vpo_reads new
# Switching an inch file to metric units warns.
printf '1\ninch\n2\n14\n2\n2\n3\n' | run kelg >switch.out
grep -A1 -x ' WARNING: VERIFY ALL DIMENSIONAL DATA IN MDFA' switch.out |
  grep -qx ' (SWITCHING INCH/METRIC MAY CAUSE DATA TRUNCATION)'
