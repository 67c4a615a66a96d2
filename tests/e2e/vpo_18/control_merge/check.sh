# The NC output whole; the listing has no OP NUMBER lines and no messages.
cmp p.ptp nc.expected || { diff nc.expected p.ptp; exit 1; }
! grep -q 'OP NUMBER' p.lpt && ! grep -q 'RECORD NUMBER' p.lpt
