# Checks shared by the case scripts. The runner defines these functions in every setup.sh and
# check.sh, which run in the work directory with CASE naming the case directory. A check
# returns 0 when it holds and 1, after saying what differs, when it does not.

# lines_in_order WANT GOT: each line of the file WANT is a whole line of the file GOT, each
# after the one before it; other lines of GOT may come between them.
lines_in_order() {
  awk -v want_file="$1" -v got_file="$2" '
    BEGIN { while ((getline line < want_file) > 0) want[++wanted] = line }
    found < wanted && $0 == want[found + 1] { found++ }
    END {
      if (found < wanted) {
        printf "%s: line %d of %s not found (in order): %s\n", got_file, found + 1, want_file,
               want[found + 1]
        exit 1
      }
    }' "$2"
}

# same_text WANT GOT: the file GOT (or - for standard input) holds what the file WANT holds,
# byte for byte; a difference is shown as a diff.
same_text() {
  diff -u "$1" "$2" || { echo "$2 differs from $1"; return 1; }
}

# same_after_leader WANT GOT: the NC output GOT after its leader line (its first line) is the
# file WANT.
same_after_leader() {
  sed 1d "$2" | same_text "$1" -
}

# program_blocks LISTING: the listing's lines after the column heading up to the end of the
# program (M02).
program_blocks() {
  sed -n '/^\/N/,/M02/p' "$1" | sed 1d
}

# blocks_to_report LISTING: the listing's lines from the first block to the end report's
# machine time, without blank lines and star rules.
blocks_to_report() {
  sed -n '/RECNO/,/MACHINE TIME/p' "$1" | grep -v -E '^[[:space:]]*$|^\*{20}'
}

# blocks_to_end LISTING: the listing's lines from the first block to its end, without blank
# lines.
blocks_to_end() {
  sed -n '/RECNO/,$p' "$1" | grep -v -E '^[[:space:]]*$'
}

# no_messages LISTING: the listing holds no numbered message.
no_messages() {
  ! grep -q 'RECORD NUMBER' "$1" || { echo "$1 holds a message"; return 1; }
}

# scratch_empty TEXT: no scratch file is left in tmp; when there is, TEXT and the names.
scratch_empty() {
  [ -z "$(ls -A tmp)" ] || { echo "$1: $(ls -A tmp)"; return 1; }
}

# write_cl TEXT CLF (a preparation): the CL text TEXT written as the binary CL file CLF by
# clwrite, which says nothing when it reads every line.
write_cl() {
  local said
  said=$("$BIN/clwrite" "$1" "$2") || { echo "clwrite $1 failed: $said"; return 1; }
  [ -z "$said" ] || { echo "clwrite $1: $said"; return 1; }
}

# expected FILE: the expectation FILE with the runner's tokens in place: @WORK@ the work
# directory, @BIN@ the programs' directory, @LOGIN@ the login name.
expected() {
  sed -e "s#@WORK@#$WORK#g" -e "s#@BIN@#$BIN#g" -e "s#@LOGIN@#$(id -un)#g" "$1"
}

# no_reservations: no reservation of a scratch name (a .lck file) is left in tmp.
no_reservations() {
  local left
  left=$(ls tmp | grep '\.lck$' || true)
  [ -z "$left" ] || { echo "reservation left: $left"; return 1; }
}

# vpo_run_lines OUT: the lines of vpo's console output OUT that the run writes itself (the
# "**" lines, the version and the end line), without those of the record loop.
vpo_run_lines() {
  grep -E '^ (\*\*[A-Za-z]|POSTPROCESSING |VPO VERSION)' "$1"
}

# arc_radii NC RES FORM X0 Y0 Z0: walks the NC file NC (lines ending in <CR><LF>) from the
# position X0 Y0 Z0, following G90/G91 and the plane codes G17/G18/G19 (G17 until one is
# written), and for every G02/G03 block works out, from the words as written, the radius of
# the arc's start and of its end about the centre the block gives, FORM being
#   offset    I, J, K the centre less the start (R(20) = 1),
#   absolute  I, J, K the centre itself,
#   radius    R the radius (the centre not written: the chord must not exceed 2|R|).
# Centre words in an arc block without coordinates belong to the arc block that follows
# (the centre words ahead of the end point). It fails, naming the block, when the two radii
# differ by more than RES (the machine resolution), and when the file has no arc block.
arc_radii() {
  awk -v res="$2" -v form="$3" -v x0="$4" -v y0="$5" -v z0="$6" '
  BEGIN { p["X"] = x0; p["Y"] = y0; p["Z"] = z0; plane = 17; motion = 0; incr = 0; arcs = 0; bad = 0 }
  function abs(v) { return v < 0 ? -v : v }
  /<CR><LF>/ {
    line = $0; sub(/<CR><LF>.*/, "", line); text = line
    delete w; delete g; ng = 0
    while (match(line, /[A-Z][-+]?[0-9]*\.?[0-9]*/)) {
      word = substr(line, RSTART, RLENGTH); line = substr(line, RSTART + RLENGTH)
      a = substr(word, 1, 1); v = substr(word, 2) + 0
      if (a == "G") g[++ng] = v; else w[a] = v
    }
    for (k = 1; k <= ng; ++k) {
      if (g[k] >= 0 && g[k] <= 3) motion = g[k]
      else if (g[k] >= 17 && g[k] <= 19) plane = g[k]
      else if (g[k] == 90) incr = 0
      else if (g[k] == 91) incr = 1
    }
    for (a in s) delete s[a]
    s["X"] = p["X"]; s["Y"] = p["Y"]; s["Z"] = p["Z"]
    moved = 0
    for (a in s) if (a in w) { p[a] = incr ? p[a] + w[a] : w[a]; moved = 1 }
    if (motion != 2 && motion != 3) next
    if (!moved) {
      for (a in w) if (a ~ /^[IJKR]$/) ahead[a] = w[a]
      next
    }
    if (!(("I" in w) || ("J" in w) || ("K" in w) || ("R" in w))) for (a in ahead) w[a] = ahead[a]
    for (a in ahead) delete ahead[a]
    # The in-plane axes and their centre words.
    if (plane == 17) { u = "X"; v = "Y"; cu = "I"; cv = "J" }
    else if (plane == 18) { u = "Z"; v = "X"; cu = "K"; cv = "I" }
    else { u = "Y"; v = "Z"; cu = "J"; cv = "K" }
    ++arcs
    if (form == "radius") {
      chord = sqrt((p[u] - s[u]) ^ 2 + (p[v] - s[v]) ^ 2)
      if (!("R" in w) || chord > 2 * abs(w["R"]) + res) { print "arc block " text ": chord " chord " for R " w["R"]; bad = 1 }
      next
    }
    if (form == "offset") { ccu = s[u] + w[cu]; ccv = s[v] + w[cv] }
    else { ccu = w[cu]; ccv = w[cv] }
    rs = sqrt((s[u] - ccu) ^ 2 + (s[v] - ccv) ^ 2)
    re = sqrt((p[u] - ccu) ^ 2 + (p[v] - ccv) ^ 2)
    if (abs(rs - re) > res) { printf "arc block %s: start radius %.6f, end radius %.6f\n", text, rs, re; bad = 1 }
  }
  END {
    if (arcs == 0) { print "no arc block in the NC file"; bad = 1 }
    exit bad
  }' "$1"
}
