# The machine data of the case: the shared machine with these items changed.
echo I955,3 >> m.mdfa
write_cl cl.txt cl.clf
