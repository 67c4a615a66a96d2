# The typed name is looked for as part.cls, then as part.CLS.
[ -s part.clf ]
