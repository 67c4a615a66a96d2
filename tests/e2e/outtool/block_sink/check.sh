# The block builder's text block and rewind-stop block reach the listing through prnter
# (after the title page and the header of page 1) and the NC output through gpwrit.
sed -n '/^\f$/,$p' s.lst | sed 1,3d | diff - <(printf 'FIXTURE PLATE 12\nN0010 G01 X1.000 Y-1.500\nN0020 G01 X2.000 Y-2.500\nN0030 G01 X3.000 Y-3.500\nREWIND STOP CODE\n') || exit 1
grep -q '^FIXTURE PLATE 12' s.nc || exit 1
[ "$(grep -c '^N00' s.nc)" = 3 ] || exit 1
