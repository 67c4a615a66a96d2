# Selected as ISO with the end of block CR,LF, the image showed the EIA end of block in its
# first word: it was converted again from the start in EIA code, where without the EIA end
# of block flag the <EOB> frames end no line.
diff sw.txt <(printf 'N10<EOB>N20<EOB>\n\n')
# The code found was kept for the next choice: EIA is the parity menu's default, and with
# EIA, <EOB> each block stands on its line.
diff sw2.txt <(printf 'N10<EOB>\nN20<EOB>\n\n\n')
