set -e -o pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../kelg_check.sh"
# A name on the command line edits the file when it exists ...
grep -qx ' \*\*editing a.mdfa\*\*' "$WORK/.out"
# ... and creates it when it does not.
printf '\n14\n2\n2\n3\n' | run kelg newone >new.out
grep -qx ' \*\*creating newone.mdfa\*\*' new.out
# Only m.mdf there: m is the binary file, and the save writes m.mdfa.
"$BIN/mdtool" mdfa2b=a.mdfa,m.mdf >/dev/null
printf '1\nm\n\n14\n1\n2\n3\n' | run kelg >m.out
grep -qx ' \*\*editing m.mdf\*\*' m.out
grep -qx 'C425,GOOD *' m.mdfa
# With m.mdfa and m.mdf both there, m is the MDFA.
printf '1\nm\n\n14\n2\n2\n3\n' | run kelg >both.out
grep -qx ' \*\*editing m.mdfa\*\*' both.out
# A binary MDF, and an MDFA that exists, cannot be created.
printf '2\nx.mdf\n2\na\n3\n' | run kelg >create.out
diff -u <(printf ' %s\n' '**x.mdf**' '**.mdf CANNOT BE CREATED**' '**a.mdfa**' '**FILE EXISTS, CANNOT CREATE**') \
        <(grep '^ \*\*' create.out)
# The point of a directory name is no extension; a '\' separates too.
printf '2\nold.dir\\mill\n\n14\n2\n2\n3\n' | run kelg >dir.out
grep -qx ' \*\*creating old.dir\\mill.mdfa\*\*' dir.out
# An edited name that is not there.
printf '1\nnothere\n3\n' | run kelg >missing.out
diff -u <(printf ' %s\n' '**nothere.mdfa**' '**FILE DOES NOT EXIST, CANNOT EDIT**') <(grep '^ \*\*' missing.out)
