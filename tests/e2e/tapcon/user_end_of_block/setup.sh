# An EIA image whose blocks end with ESC (frame 27): N1 ESC N2 ESC, two fill rows.
printf '\105\001\033\105\002\033\177\177' > esc.bin
