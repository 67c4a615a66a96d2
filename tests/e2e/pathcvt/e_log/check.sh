# With -E the messages go to the error log in VNRX_TMP_DIR, named after the login.
set -e
log="tmp/$(id -un)_cls_err.log"
diff -u - "$log" <<'END'
line 1**unknown major word: FOO
*** clsf error ***
END
