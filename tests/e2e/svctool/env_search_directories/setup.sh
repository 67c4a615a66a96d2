# The file named by VNRX_ENV_FILE and vnrx_env.dat in the current directory are directories:
# neither is a definition file, so the search goes on to HOME.
mkdir envdir vnrx_env.dat
