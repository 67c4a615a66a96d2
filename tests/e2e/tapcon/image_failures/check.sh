# A missing image makes no text.
[ ! -e out.txt ]
# The cut image is converted to its last frame: the block N10<EOB>, then the pending "N",
# then the empty line that ends every text.
diff cut.txt <(printf 'N10<EOB>\nN\n\n')
[ ! -e nodir ]
