write_cl cl.txt cl.clf
