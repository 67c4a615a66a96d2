# Fixture files of the svctool cases (and of the converter's), made in the work directory by
# a case's setup.sh or check.sh, which sources this file and calls what it needs.

# cl_twins [LE BE]: LE (le.clf) a little-endian CL file of a GOTO record (1.0, 2.0, -0.5) and
# a post command with one vocabulary word (code 71), written by hand; BE (be.clf) its
# big-endian twin.
cl_twins() {
  local le be
  le='\x28\0\0\0\x01\0\0\0\x88\x13\0\0\x05\0\0\0'
  le+='\0\0\0\0\0\0\xf0\x3f\0\0\0\0\0\0\0\x40\0\0\0\0\0\0\xe0\xbf'
  le+='\x18\0\0\0\x02\0\0\0\xd0\x07\0\0\x07\x04\0\0\0\0\0\0\x47\0\0\0'
  be='\0\0\0\x28\0\0\0\x01\0\0\x13\x88\0\0\0\x05'
  be+='\x3f\xf0\0\0\0\0\0\0\x40\0\0\0\0\0\0\0\xbf\xe0\0\0\0\0\0\0'
  be+='\0\0\0\x18\0\0\0\x02\0\0\x07\xd0\0\0\x04\x07\0\0\0\0\0\0\0\x47'
  printf "$le" > "${1:-le.clf}"
  printf "$be" > "${2:-be.clf}"
}

# vn2mcon: the converter, through a wrapper that notes each run's arguments in
# tmp/vn2mcon.log.
logging_converter() {
  cat > vn2mcon <<END
#!/bin/sh
printf '%s\n' "\$@" >> tmp/vn2mcon.log
exec "$BIN/vn2mcon" "\$@"
END
  chmod +x vn2mcon
}

# fake/lp: a print command (first on PATH in the cases) that notes its arguments in lp.args
# and what the spool file holds in lp.data.
recording_lp() {
  mkdir fake
  cat > fake/lp <<'END'
#!/bin/sh
for a in "$@"; do printf '[%s]\n' "$a"; done > lp.args
for a in "$@"; do f=$a; done
cat "$f" > lp.data
END
  chmod +x fake/lp
}
