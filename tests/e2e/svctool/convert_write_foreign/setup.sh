source "$CASE/../fixtures.sh"
cl_twins
logging_converter
