# A print command that fails.
mkdir fake
printf '#!/bin/sh\nexit 1\n' > fake/lp
chmod +x fake/lp
