# 48 values fill a post-command record of 100 words; 49 would need 102: refused, and the
# source fails with no output left.
[ ! -e r.clf ]
