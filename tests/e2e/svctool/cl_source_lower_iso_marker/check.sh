# pathcvt was started with the arguments of expected.argv, one a line; no reservation of the
# scratch names is left.
expected "$CASE/expected.argv" | same_text - pathcvt.argv
no_reservations
