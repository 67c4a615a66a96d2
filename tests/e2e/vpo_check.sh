# Shared by the check scripts of the vpo cases, sourced by a case's check.sh in the work
# directory after the run:
#   source "$(dirname "${BASH_SOURCE[0]}")/../../vpo_check.sh"
# It sets case_dir to the directory of the sourcing check.sh. Each function returns 0 when
# its check holds and 1 (after saying what differs) otherwise.
case_dir=$(cd "$(dirname "${BASH_SOURCE[1]}")" && pwd)

# nc_equals GOT: the NC output file GOT equals the case's nc.expected, shown as a diff.
nc_equals() {
  diff -u "$case_dir/nc.expected" "$1" || { echo "NC output differs"; return 1; }
}

# nc_same GOT WANT: the NC output file GOT equals WANT byte for byte (a diff when not).
nc_same() {
  cmp "$1" "$2" || { diff "$2" "$1"; return 1; }
}

# nc_after_leader GOT WANT: the NC output GOT after its leader line equals WANT.
nc_after_leader() {
  sed -n '2,$p' "$1" | cmp - "$2" || { sed -n '2,$p' "$1" | diff "$2" -; return 1; }
}

# listing_has_lines LISTING: each line of the case's listing.lines is a whole line of
# LISTING, each after the one before it.
listing_has_lines() {
  local rest want n
  rest=$(cat "$1")
  while IFS= read -r want; do
    n=$(printf '%s\n' "$rest" | grep -nFx -m1 -- "$want" | cut -d: -f1)
    if [ -z "$n" ]; then echo "listing line not found (in order): $want"; return 1; fi
    rest=$(printf '%s\n' "$rest" | tail -n +"$((n + 1))")
  done <"$case_dir/listing.lines"
}

# nc_and_lines NC LISTING: both of the above, nc_equals NC and listing_has_lines LISTING,
# each reporting its own difference.
nc_and_lines() {
  local ok=0
  nc_equals "$1" || ok=1
  listing_has_lines "$2" || ok=1
  return $ok
}

# listing_equals GOT: the listing part GOT (a file, or - for standard input) equals the
# case's lst.expected.
listing_equals() {
  diff -u "$case_dir/lst.expected" "$1"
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

# no_messages LISTING: the listing holds no message.
no_messages() {
  ! grep -q 'RECORD NUMBER' "$1"
}

# scratch_empty TEXT: no scratch file is left in tmp; when there is, TEXT and the names.
scratch_empty() {
  [ -z "$(ls -A tmp)" ] || { echo "$1: $(ls -A tmp)"; return 1; }
}
