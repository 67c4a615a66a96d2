source "$(dirname "${BASH_SOURCE[0]}")/../fixtures.sh"
cl_twins
logging_converter
