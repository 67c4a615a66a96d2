# A failed conversion leaves no output: neither the new file nor the older one of that
# name, and no temporary file.
set -e
[ ! -e bad.clf ]
[ -z "$(ls | grep -v -e '^bad.cls$' -e '^apt.voc$' -e '^tmp$')" ]
