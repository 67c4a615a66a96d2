# Only the tool list: no title page (L(834)), no page header, no form feed, no block lines.
{ echo "*********         TOOL LIST         *********"; echo " "
  echo "TOOL NUMBER   0001         .25    MINUTES"; echo "TOOL NUMBER   0002         .50    MINUTES"
  echo " "; printf '%045d\n' 0 | tr 0 '*'; } | diff - t.lst
