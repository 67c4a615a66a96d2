# The machine data of the case: the shared machine with these items changed.
echo I129,-1 >> m.mdfa
echo I1430,2 >> m.mdfa
echo I890,1 >> m.mdfa
echo I3382,1 >> m.mdfa
write_cl cl.txt cl.clf
