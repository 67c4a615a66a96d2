# Under a user locale with a decimal comma, numbers are still read and written with a point.
set -e
if ! locale -a 2>/dev/null | grep -ix 'de_DE.utf-\?8' >/dev/null; then
  echo "skipped: no de_DE.UTF-8 locale on this machine (scripts/setup.sh generates it)"
  exit 0
fi
# The fixture means something only if the locale really writes a comma.
[ "$(LC_ALL=de_DE.UTF-8 locale decimal_point)" = "," ] || { echo "de_DE.UTF-8 has no decimal comma"; exit 1; }
expected=' CTYPE de_DE.UTF-8 NUMERIC C
 CODESET 1
 READ [1.5] REST [] WRITTEN [1.5] SCANNED 1 SAME
 CONSOLE  1.5
 READ [2,5] REST [,5] WRITTEN [2.0] SCANNED 1 SAME
 CONSOLE  2.'
diff <(echo "$expected") .out
