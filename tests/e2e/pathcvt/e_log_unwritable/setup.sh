# A directory stands where the error log would be created, so the log cannot be made.
mkdir -p "tmp/$(id -un)_cls_err.log"
