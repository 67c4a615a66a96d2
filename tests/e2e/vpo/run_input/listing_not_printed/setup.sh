write_cl part.txt part.clf
