# Head 1's arc, chords of the ISO reader's MOVARC: its blocks (the blocks that begin with X,
# the first head's diameter word) are those of the same MOVARC from the same point on the
# same lathe without merging (single.mdfa, arc.iso), run here; the other blocks in their
# order, worked out by hand, in expected.nc.other.
export VNRX_ROOT_DIR="$BIN" VNRX_TMP_DIR="$WORK/tmp" VNRX_APT_VOC="$WORK/apt.voc" VNRX_TEST_CLOCK=1772701507 TZ=UTC
"$BIN/vpo" -MDF=single -CLF=arc.iso -O=arc -L=arc -R=UNBLK > arc.out
grep '^X' arc.ptp > single.chords
grep '^X' p.ptp > merged.chords
same_text single.chords merged.chords
# The arc ends at its end point, Z2.5 radius 2, before head 1's next move.
[ "$(tail -2 merged.chords | tr -d '\n')" = 'X4.Z2.5<CR><LF>X2.Z2.<CR><LF>' ]
sed 1d p.ptp | grep -v "^X" > other.blocks
same_text "$CASE/expected.nc.other" other.blocks
no_messages p.lpt
