# An error log that cannot be created: a warning, and the messages go to the error stream.
set -e
diff -u - .err <<END
 **WARNING: CANNOT CREATE $WORK/tmp/$(id -un)_cls_err.log, ERRORS GO TO THE ERROR STREAM**
line 1**unknown major word: FOO
*** clsf error ***
END
[ ! -e bad.clf ]
