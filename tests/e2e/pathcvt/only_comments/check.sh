[ ! -e out.clf ]
