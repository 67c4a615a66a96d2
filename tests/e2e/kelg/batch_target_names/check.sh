set -e -o pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../kelg_check.sh"
# The refused ".mdf" target writes nothing.
[ -z "$(find . -name 'new*')" ]
no_temporary_mdf
# An ".MDFA" target keeps its name; a name without extension gets ".mdfa".
run kelg -ou=NEW.MDFA a >upper.out
grep -qx 'C425,GOOD *' NEW.MDFA
run kelg -ou=new a >plain.out
grep -qx 'C425,GOOD *' new.mdfa
no_temporary_mdf
