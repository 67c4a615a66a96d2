set -e -o pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../kelg_check.sh"
# A new file saved without changes: the header, C(111), the version items I(8005) and
# C(490), the date C(112), the name in C(6), and what the program sets itself (the column
# items of the default layout, the codes without text made not valid).
diff -u "$case_dir/expected.newmill" newmill.mdfa
no_temporary_mdf
vpo_reads newmill
