source "$CASE/../fixtures.sh"
recording_lp
