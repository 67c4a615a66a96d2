write_cl cl.txt part.clf
