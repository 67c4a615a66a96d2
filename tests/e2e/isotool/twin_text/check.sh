# Text commands, checked by hand against the record layout: the text as written (case and
# inner blanks kept) from the first non-blank character after the word, or after the "/";
# the text in 11 items of six characters and two blanks from item 1 on, as a binary CL file
# holds it: up to 66 characters, of which a card gives at most the columns to 72 (the
# PPRINT of 66 characters keeps 65: its F stands in column 73, the sequence field).
# INSERT keeps "$$" as text; DISPLY/ON is the word ON (71), not a text; MACH is 1199 with its
# text after its four letters.
# The binary twin is written here by hand, record by record, in the binary layout (length,
# sequence, class x 1000, subtype, 8-byte items; FINI without subtype); its dump must equal
# the records the reader builds from part.iso, word 2 included.
set -e
perl -e '
  sub rec { my ($seq, $class, $sub, $items) = @_;
            my $body = pack("l<l<", $seq, $class) . (defined $sub ? pack("l<", $sub) : "") . $items;
            print pack("l<", 4 + length $body) . $body; }
  sub text { my $t = substr($_[0] . (" " x 66), 0, 66);
             join "", map { substr($t, 6 * $_, 6) . "  " } 0 .. 10; }
  binmode STDOUT;
  rec(10, 2000, 1045, text("TEST PART 1"));
  rec(11, 2000, 1044, text("Hello  World"));
  rec(12, 2000, 1046, text("M08 kept \$\$ not a comment here"));
  rec(13, 2000, 1021, text("ANY TEXT"));
  rec(14, 2000, 1021, pack("l<l<", 0, 71));
  rec(15, 2000, 1199, text("mill2"));
  rec(16, 2000, 1044, text("123456789012345678901234567890123456789012345678901234567890ABCDE"));
  rec(17, 14000, undef, "");
' > twin.clf
"$BIN/cldump" twin.clf > binary.txt
"$BIN/isotool" part.iso > iso.txt
diff -u binary.txt iso.txt
