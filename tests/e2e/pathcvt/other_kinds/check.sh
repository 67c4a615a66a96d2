# -OB wins over -UB and -OI; the BCL writer is not part of this build: no output.
set -e
[ -z "$(ls | grep -v -e '^part.cls$' -e '^apt.voc$' -e '^tmp$')" ]
