# The local copy is deleted though the channel was never closed.
[ "$(ls | tr '\n' ' ')" = "be.clf le.clf tmp vn2mcon " ] || { ls; exit 1; }
