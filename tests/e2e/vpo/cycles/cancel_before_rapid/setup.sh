# The machine data of the case: the shared machine with these items changed.
echo I1466,1 >> m.mdfa
write_cl cl.txt cl.clf
