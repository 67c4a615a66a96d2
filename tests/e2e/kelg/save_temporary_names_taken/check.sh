set -e -o pipefail
# No temporary file could be made: the existing MDFA is unchanged and the files of those
# names are neither replaced nor removed.
[ "$(cat out.mdfa)" = old ]
[ "$(ls tmp | grep -c tmpmd_f)" = 100 ]
[ -z "$(find tmp -name '*tmpmd_f*' -size +0)" ]
