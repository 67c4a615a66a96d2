[ ! -e x.clf ]
