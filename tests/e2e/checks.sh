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
