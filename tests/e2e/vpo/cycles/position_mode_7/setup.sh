# The machine data of the case: the shared machine with these items changed.
echo I955,7 >> m.mdfa
write_cl cl.txt cl.clf
