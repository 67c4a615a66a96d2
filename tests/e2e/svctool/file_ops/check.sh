# The plain file was deleted (type 26 tried plain.mdf first); the directory with a file in it stays.
[ ! -e plain ] && [ -f sub/in ] && [ -f mill.mdf ]
