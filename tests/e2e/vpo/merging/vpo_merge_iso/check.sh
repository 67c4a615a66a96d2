# The program of the vpo_merge case in ISO 4343 text (SYNCTR for OP, HEAD/... for
# SELECT/HEAD,...): the same NC blocks (the tape identifier line of the PARTNO text aside)
# and the same listing, so the pre-scan and the jumps between the operations work on
# positions in the text as on the binary file.
d="$CASE/../vpo_merge"
diff <(sed 1d "$d/expected.nc") <(sed 1d p.ptp) || exit 1
program_blocks p.lpt > lst.got
diff -u "$d/expected.lst" lst.got || exit 1
no_messages p.lpt
