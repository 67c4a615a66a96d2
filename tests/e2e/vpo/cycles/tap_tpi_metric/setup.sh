# The machine data of the case: the shared machine with these items changed.
echo L416,T >> m.mdfa
write_cl cl.txt cl.clf
