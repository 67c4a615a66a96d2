# The part names of the listing's page headers, in order, each run of pages of one part once.
grep ' :: ' out.lst.lpt | sed 's/ ::.*//' | uniq | same_text "$CASE/expected.lst.parts" -
