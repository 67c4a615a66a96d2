#!/usr/bin/env bash
# Runs one end-to-end case: a real program on the fixture files of a case directory.
#   args             first line the program, then one argument a line
#   env              optional KEY=VALUE lines added to a clean environment (a line -KEY
#                    removes KEY); the clean environment names the work directory as
#                    VNRX_ROOT_DIR
#   stdin            optional standard input (none: /dev/null)
#   shared           optional fixture files that several cases use, one a line: a path under
#                    tests/e2e/fixtures, or @DATA@/NAME for a file the suite ships in data/,
#                    and, when it differs from the file's own name, the path it takes in the
#                    work directory; copied there before files/
#   files/           optional fixture files of the case alone, copied into the work directory
#   setup.sh         optional preparation, run in the work directory before the program
#   check.sh         optional further checks, run in the work directory after the program
#   skip             a case that is not run: its text says why; the case is reported skipped
#   about            what the case checks and how its expectations were worked out
# Expectations, each named expected.<what>, all in the case directory:
#   expected.out     standard output, compared byte for byte (when present)
#   expected.err     standard error, compared byte for byte (when present)
#   expected.status  the exit status (default 0)
# and, compared by check.sh: expected.nc the NC output, expected.lst the listing (or the part
# of it that check.sh cuts out), expected.lst.lines lines that must each be a whole line of
# the listing, in their order; expected.<what>.<part> a second part or a normalised form of
# the same output (expected.out.run, expected.lst.time, expected.lst.messages.lines, ...);
# expected.<name> another output compared whole (expected.argv, expected.orders).
# setup.sh and check.sh run under bash with errexit and pipefail: the first command that
# fails (in a pipeline, any part of it) ends the script, says which line it was, and fails
# the case. They find the shared checks of checks.sh defined, WORK and BIN set to what
# @WORK@ and @BIN@ stand for, and CASE naming the case directory.
# In every file the token @WORK@ stands for the work directory, @BIN@ for the programs and
# @LOGIN@ for the login name.
set -u
case_dir=$(cd "$1" && pwd)
bin_dir=$2
e2e_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# A case folder holds only the files named above: any other (a file of an older layout, a
# misspelt expectation) fails the case rather than going unchecked.
for f in "$case_dir"/* "$case_dir"/.[!.]*; do
  [ -e "$f" ] || continue
  case ${f##*/} in
    args | env | stdin | files | shared | setup.sh | check.sh | skip | about | expected.*) ;;
    *) echo "not a file of a case: ${f##*/} (expectations are named expected.<what>)"; exit 1 ;;
  esac
done
if [ -f "$case_dir/skip" ]; then
  echo "skipped: $(cat "$case_dir/skip")"
  exit 77
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/e2e.XXXXXX")
# E2E_KEEP_WORK=FILE keeps the work directory and writes its name into FILE (for
# draft_expectations.sh); otherwise it is removed at the end.
if [ -n "${E2E_KEEP_WORK:-}" ]; then
  echo "$work" > "$E2E_KEEP_WORK"
else
  trap 'rm -rf "$work"' EXIT
fi
mkdir -p "$work/tmp"
if [ -f "$case_dir/shared" ]; then
  while read -r from to; do
    case $from in
      @DATA@/*) from=$e2e_dir/../../data/${from#@DATA@/} ;;
      *) from=$e2e_dir/fixtures/$from ;;
    esac
    to=$work/${to:-$(basename "$from")}
    mkdir -p "$(dirname "$to")"
    cp "$from" "$to" || { echo "shared fixture missing: $from"; exit 1; }
  done < "$case_dir/shared"
fi
[ -d "$case_dir/files" ] && cp -r "$case_dir/files/." "$work/"

login=$(id -un)
subst() { sed -e "s#@WORK@#$work#g" -e "s#@BIN@#$bin_dir#g" -e "s#@LOGIN@#$login#g" "$1"; }

# run_script NAME: runs the case's script NAME in the work directory, stopping at its first
# failed command.
run_script() {
  (cd "$work" && export WORK="$work" BIN="$bin_dir" CASE="$case_dir" CHECKS="$e2e_dir/checks.sh" &&
   bash -e -o pipefail -c '
     . "$CHECKS"
     trap '\''s=$?; echo "$(basename "$0"), line $LINENO: $BASH_COMMAND (status $s)"'\'' ERR
     . "$0"' "$case_dir/$1")
}

if [ -f "$case_dir/setup.sh" ]; then
  run_script setup.sh || { echo "setup.sh failed"; exit 1; }
fi

mapfile -t argv < <(subst "$case_dir/args")
prog=${argv[0]}
args=("${argv[@]:1}")
envv=(PATH="$bin_dir:/usr/bin:/bin" HOME="$work" TZ=UTC LOGNAME=tester LANG=C VNRX_TMP_DIR="$work/tmp"
      VNRX_ROOT_DIR="$work")
if [ -f "$case_dir/env" ]; then
  mapfile -t extra < <(subst "$case_dir/env")
  for e in "${extra[@]}"; do
    if [ "${e:0:1}" = "-" ]; then
      kept=()
      for v in "${envv[@]}"; do [ "${v%%=*}" = "${e:1}" ] || kept+=("$v"); done
      envv=("${kept[@]}")
    else
      envv+=("$e")
    fi
  done
fi
input=/dev/null
if [ -f "$case_dir/stdin" ]; then subst "$case_dir/stdin" > "$work/.stdin"; input="$work/.stdin"; fi

(cd "$work" && env -i "${envv[@]}" "$bin_dir/$prog" "${args[@]}" <"$input" >"$work/.out" 2>"$work/.err")
rc=$?
want_rc=0
[ -f "$case_dir/expected.status" ] && want_rc=$(cat "$case_dir/expected.status")
fail=0
if [ "$rc" != "$want_rc" ]; then echo "exit status $rc, expected $want_rc"; fail=1; fi
for s in out err; do
  if [ -f "$case_dir/expected.$s" ]; then
    if ! diff -u <(subst "$case_dir/expected.$s") "$work/.$s"; then echo "standard $s differs"; fail=1; fi
  fi
done
if [ -f "$case_dir/check.sh" ]; then
  run_script check.sh || { echo "check.sh failed"; fail=1; }
fi
if [ "$fail" != 0 ]; then
  echo "--- stdout"; cat "$work/.out"; echo "--- stderr"; cat "$work/.err"
fi
exit $fail
