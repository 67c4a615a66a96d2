# Sourced by the setup.sh of a pathcvt case: copies the named files of the repository's data/
# (vocabulary files, machine data) into the work directory, so that a case runs with the files
# the suite ships.
#   source "$(dirname "${BASH_SOURCE[0]}")/../copy_data.sh" iso.voc mill.mdfa
data_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../../data" && pwd)
for f in "$@"; do cp "$data_dir/$f" .; done
