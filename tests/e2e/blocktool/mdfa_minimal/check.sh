# The scratch binary file of the load is gone.
[ -z "$(ls tmp | grep -v syslog)" ]
