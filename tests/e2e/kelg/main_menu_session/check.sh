set -e -o pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../kelg_check.sh"
out=$WORK/.out
# The default item of each main menu shown: 1 at first, the choice plus 1 after 1 to 9
# (10 after 9, 6 after 5), FILE/TERMINATE after 10 to 13, 1 after CONTINUE EDITING.
diff -u <(printf '%s\n' '  1.>MACHINE TOOL TYPE - MILL' ' 10.>EDIT WORD ADDRESS CHARACTER OUTPUT SEQUENCE' \
            ' 14.>FILE/TERMINATE' ' 14.>FILE/TERMINATE' ' 14.>FILE/TERMINATE' '  6.>LISTING AND PUNCH CONTROL' \
            '  1.>MACHINE TOOL TYPE - MILL' '  1.>MACHINE TOOL TYPE - MILL' ' 14.>FILE/TERMINATE' \
            '  1.>MACHINE TOOL TYPE - MILL' '  1.>MACHINE TOOL TYPE - MILL') \
        <(grep -E '^ *[0-9]+\.>' "$out" | grep -v 'DATA VALUES' | sed 's/ *$//')
# The screens of this build that are not there say so and return.
diff -u <(printf ' THE SCREEN %s IS NOT PART OF THIS BUILD\n' 'RUN TIME OPTIONS' \
            'EDIT WORD ADDRESS CHARACTER OUTPUT SEQUENCE' 'PRINT MDF SUMMARY' 'POSTPROCESSOR COMMANDS') \
        <(grep 'NOT PART OF THIS BUILD' "$out")
# RENAME FILE: an empty answer is asked again; prog.txt keeps its point; an existing name
# is offered for deletion, and NO asks for another name; prog becomes prog.mdfa.
[ "$(grep -c '^ ENTER NEW NAME FOR CURRENT MDFA: $' "$out")" = 4 ]
[ "$(grep -c '^ NAME ALREADY EXISTS. DELETE EXISTING MDFA?$' "$out")" = 1 ]
grep -qx '      GENERATE MDFA   FILE prog.txt' "$out"
grep -qx ' SAVING prog.txt *' "$out"
grep -qx ' SAVING prog.mdfa *' "$out"
diff <(sed -e 's/prog\.txt/prog.mdfa/' -e 's/ *$//' prog.txt) <(sed 's/ *$//' prog.mdfa)
# DO NOT SAVE leaves a.mdfa as it was; the file created after it starts from the defaults.
cmp a.mdfa "$case_dir/files/a.mdfa"
grep -q '^C6, *fresh.mdfa' fresh.mdfa
if grep -q '^C425' fresh.mdfa; then exit 1; fi
no_temporary_mdf
