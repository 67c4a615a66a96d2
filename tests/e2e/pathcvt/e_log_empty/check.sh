# A conversion without messages leaves no error log.
set -e
[ -z "$(ls tmp)" ]
[ -s good.clf ]
