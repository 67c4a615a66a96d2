# A binary MDF with 999 history lines.
{
  printf '%s\n' 'C0,$$KELG REL = 13.0, DATA UNITS = inches' 'I8005,1300'
  for i in $(seq 1 999); do printf 'H%d,%03d history line number %d\n' "$i" "$i" "$i"; done
} > big.mdfa
"$BIN/mdtool" mdfa2b=big.mdfa,big.mdf >/dev/null
