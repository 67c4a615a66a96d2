test ! -e cl.clf && test ! -e cl.clf.tmp
