touch "tmp/$(id -un)9_5_7_.clf"
