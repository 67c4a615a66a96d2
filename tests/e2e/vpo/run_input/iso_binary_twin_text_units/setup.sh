# The binary CL file and the ISO 4343 text of the same source, both made by pathcvt.
export VNRX_APT_VOC="$WORK/apt.voc" VNRX_ISO_VOC="$WORK/iso.voc" VNRX_ROOT_DIR="$BIN" VNRX_TMP_DIR="$WORK/tmp"
"$BIN/pathcvt" -O=part part.cls > /dev/null
"$BIN/pathcvt" -OI=part part.cls > /dev/null
[ -f part.clf ] && [ -f part.iso ]
