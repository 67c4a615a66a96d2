source "$CASE/../fixtures.sh"
cl_twins
