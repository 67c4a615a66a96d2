# With the user-defined end of block <033> of length 5 a line ends where its last five
# characters are "<033>": the ESC frames, which EIA has no character for, come back as that
# octal token.
diff esc.txt <(printf 'N1<033>\nN2<033>\n<DEL><DEL>\n\n')
# Switching from EIA to ISO set the end of block to <CR><LF> of length 8 before the user
# screen. Read as ISO, the odd-parity frames 69, 1, 2 and 127 have no character (octal
# tokens) and ESC (27, even parity) is a control name; no line ends on <CR><LF>.
diff esc2.txt <(printf '<105><001><ESC><105><002><ESC><177><177>\n\n')
