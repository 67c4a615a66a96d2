source "$(dirname "${BASH_SOURCE[0]}")/../vocabulary.inc"
