# The shipped bcl.voc (shared) and, for this case, codes of the words it does not hold.
cat words.voc >> bcl.voc
