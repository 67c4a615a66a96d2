# A fake print command first on PATH: it notes its arguments and what the spool file holds.
mkdir fake
cat > fake/lp <<'END'
#!/bin/sh
for a in "$@"; do printf '[%s]\n' "$a"; done > lp.args
for a in "$@"; do f=$a; done
cat "$f" > lp.data
END
chmod +x fake/lp
