# A directory that is not empty stands where the error log would be created, so the log
# can be neither replaced nor made.
mkdir -p "tmp/$(id -un)_cls_err.log/kept"
