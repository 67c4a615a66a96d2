# Shared by the check scripts of the circle cases, sourced by a case's check.sh:
#   source "$(dirname "${BASH_SOURCE[0]}")/../arc_check.sh"
#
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

# circle_case_checks FORM [X0 Y0 Z0]: the checks of most circle cases (with vpo_check.sh
# sourced): the NC file out.nc.ptp equals the case's nc.expected, every arc ends on the
# radius it starts on (arc_radii from X0 Y0 Z0, the origin when not given, with the
# resolution .0001), and the listing out.lst.lpt holds no message.
circle_case_checks() {
  nc_same out.nc.ptp nc.expected || return 1
  arc_radii out.nc.ptp 0.0001 "$1" "${2:-0}" "${3:-0}" "${4:-0}" || return 1
  no_messages out.lst.lpt || { echo "a message in the listing"; return 1; }
}
