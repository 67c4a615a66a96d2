# Worked out by hand. Each stretch stays once, without its INDEX markers. COPY/1: two copies
# shifted by 1 x and 2 x (0,10,0), written "%-.7f" without trailing zeros (1. 10. 0.), each
# line numbered like its stretch line. COPY/2,XYROT,90: (1,0,0) turns to (0,1,0) (the
# cosine 6e-17 prints 0.), the tool axis (0.6,0,0.8) to (0,0.6,0.8); SPINDL is copied as
# written. COPY/2,SAME,2: the stretch twice, as written. COPY/3: its first motion is a
# GODLTA, warned once a copy; each copy's GODLTA counts from the last point: (1,5,0) + (0,5,0)
# = (1,10,0) shifted by (1,0,0), then (1,15,0) shifted by (2,0,0). COPY/1,TRANSL,1,2 has no
# count: nothing is inserted and the COPY is gone.
set -e
diff -u "$CASE/expected.iso" part.iso
