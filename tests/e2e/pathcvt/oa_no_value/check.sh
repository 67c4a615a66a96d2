[ ! -e part.clf ] && [ ! -e .clf ]
