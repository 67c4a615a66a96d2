# The shipped bcl.voc and, for this case, codes of the words it does not hold.
source "$(dirname "${BASH_SOURCE[0]}")/../copy_data.sh" bcl.voc
cat words.voc >> bcl.voc
