# The converter refused the file; no copy is left behind.
[ "$(ls | tr '\n' ' ')" = "be.clf le.clf short.clf tmp vn2mcon " ] || { ls; exit 1; }
