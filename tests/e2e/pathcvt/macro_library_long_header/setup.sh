source "$(dirname "${BASH_SOURCE[0]}")/../copy_data.sh" iso.voc
