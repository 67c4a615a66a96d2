[ ! -e a.clf ]
