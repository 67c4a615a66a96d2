# "C" is there; nls.dir and xerrordb are not: only nls.dir is named.
mkdir -p exceed/user/C
touch exceed/user/xkeysmdb
