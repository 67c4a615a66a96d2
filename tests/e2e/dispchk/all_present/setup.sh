# The locale entries of the XApplResDir directory; "C" is a directory.
mkdir -p exceed/user/C
touch exceed/user/nls.dir exceed/user/xerrordb exceed/user/xkeysmdb
