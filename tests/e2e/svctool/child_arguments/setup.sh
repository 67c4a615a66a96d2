# A program in the root directory (kind 1) that shows each argument it gets in brackets.
printf '#!/bin/sh\nfor a in "$@"; do printf "[%%s]\\n" "$a"; done\n' > showargs
chmod +x showargs
