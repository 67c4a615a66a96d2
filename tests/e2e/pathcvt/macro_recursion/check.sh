# SELF calls itself, PING and PONG call each other: each CALL of them, in the definitions and
# in the program, would nest without end and is refused with the erroneous-CALL message
# before anything is expanded; so is the CALL of EMPTY, whose body holds no statement.
# CALL/GOOD alone would expand, but after the first refusal no CALL is expanded. The run
# ends (the case's time limit would catch an endless expansion) with no CL file.
set -e
[ ! -e part.clf ]
