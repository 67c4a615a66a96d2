# The end of standard input ended the run in order: the system log of the run is gone.
[ -z "$(ls tmp)" ]
