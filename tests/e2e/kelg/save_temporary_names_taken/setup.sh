# The binary MDF to rewrite, an MDFA of the target's name, and every name the temporary
# binary MDF may take already in use.
"$BIN/mdtool" mdfa2b=a.mdfa,a.mdf >/dev/null
printf 'old\n' > out.mdfa
user=$(id -un | cut -c1-16)
touch "tmp/${user}_tmpmd_f.mdf"
for k in $(seq 1 99); do touch "tmp/${user}_tmpmd_f$k.mdf"; done
