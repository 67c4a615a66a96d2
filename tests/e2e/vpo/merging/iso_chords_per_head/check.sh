# Head 1's arc, chords of the ISO reader's MOVARC: its blocks (the blocks that begin with X,
# the first head's diameter word, after the sequence number) are those of the same MOVARC
# from the same point on the same lathe without merging (single.mdfa, arc.iso), run here; the
# other blocks in their order, worked out by hand, in expected.nc.other. The two runs number
# their blocks apart: the blocks are compared without their numbers, and the merged blocks
# are checked to be numbered N0010 on in steps of 10.
export VNRX_ROOT_DIR="$BIN" VNRX_TMP_DIR="$WORK/tmp" VNRX_APT_VOC="$WORK/apt.voc" VNRX_TEST_CLOCK=1772701507 TZ=UTC
"$BIN/vpo" -MDF=single -CLF=arc.iso -O=arc -L=arc -R=UNBLK > arc.out
sed '1,2d' p.ptp | awk '{ want = sprintf("N%04d", 10 * NR) }
  substr($0, 1, 5) != want { print "block " NR " is " $0 ", not numbered " want; bad = 1 }
  END { exit bad }'
sed -E 's/^N[0-9]{4}//' arc.ptp | grep '^X' > single.chords
sed 1d p.ptp | sed -E 's/^N[0-9]{4}//' > merged.blocks
grep '^X' merged.blocks > merged.chords
same_text single.chords merged.chords
# The arc ends at its end point, Z2.5 radius 2, before head 1's next move.
[ "$(tail -2 merged.chords | tr -d '\n')" = 'X4.Z2.5<CR><LF>X2.Z2.<CR><LF>' ]
grep -v "^X" merged.blocks > other.blocks
same_text "$CASE/expected.nc.other" other.blocks
no_messages p.lpt
