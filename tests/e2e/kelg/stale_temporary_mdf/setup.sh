# A temporary binary MDF of the login's name left by an earlier run, with other data.
"$BIN/mdtool" mdfa2b=stale.mdfa,"tmp/$(id -un | cut -c1-16)_tmpmd_f.mdf" >/dev/null
cp tmp/*_tmpmd_f.mdf stale.copy
