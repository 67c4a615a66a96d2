# With -DEFO the title page names the CL file by the DEFO value and the file's extension.
[ "$(grep '^CL FILE' a.lst)" = "CL FILE            PART7.CLS" ] || exit 1
[ "$(grep -c '^VPO EXECUTION' a.lst)" = 2 ] || exit 1
