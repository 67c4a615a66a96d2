# Field 1 A is not digits; SPIN is no transformation; 1-2 does not read as one number; COPY/1
# has no transformation. No INDEX/2 at all; INDEX/3 is closed only after its COPY; 01 is not
# spelled like 1; INDEX/4 marks nothing. Each COPY is judged on its own, and the source
# gives no CL file.
set -e
[ ! -e part.clf ]
