cp "$(dirname "${BASH_SOURCE[0]}")/../../../../data/apt.voc" .
